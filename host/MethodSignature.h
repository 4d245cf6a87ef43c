// A host method's type signature in the host's own notation, such as "(Ljava/lang/String;II)V".
#pragma once

#include <string>
#include <vector>

#include "host/HostTypes.h"

namespace host {

class MethodSignature {
public:
    enum class Kind { Void, Boolean, Int, Double, String };

    // Reads the signature; a form this host does not model (other object types, arrays, long, float)
    // leaves the signature invalid.
    explicit MethodSignature(const std::string& text);

    bool isValid() const { return _valid; }
    const std::vector<Kind>& arguments() const { return _arguments; }
    Kind result() const { return _result; }

    // Whether the arguments are, in number and kind, those the signature names.
    bool accepts(const HostArgs& args) const;
    // Whether a result fits the signature's result kind.
    bool gives(const HostResult& result) const;

private:
    bool _valid = false;
    std::vector<Kind> _arguments;
    Kind _result = Kind::Void;
};

}  // namespace host
