// A host method's type signature in the host's own notation, such as "(Ljava/lang/String;II)V".
#include "host/MethodSignature.h"

namespace host {

namespace {

// Parses a signature into a list of argument kinds and one result kind, then checks real arguments
// and results against them. The constructor walks the text with readKind and sets _valid in its
// last step, so each early return leaves the signature invalid. This string is the one object type
// that readKind accepts.
const std::string kStringType = "Ljava/lang/String;";

// Reads one type at pos and advances past it; false when the type is not modelled.
bool readKind(const std::string& text, std::size_t& pos, bool allowVoid, MethodSignature::Kind& kind) {
    if (pos >= text.size()) return false;
    switch (text[pos]) {
        case 'V':
            kind = MethodSignature::Kind::Void;
            ++pos;
            // V is good only as a result. The position has moved even on refusal, so callers must
            // stop at false.
            return allowVoid;
        case 'Z':
            kind = MethodSignature::Kind::Boolean;
            ++pos;
            return true;
        case 'I':
            kind = MethodSignature::Kind::Int;
            ++pos;
            return true;
        case 'D':
            kind = MethodSignature::Kind::Double;
            ++pos;
            return true;
        case 'L':
            if (text.compare(pos, kStringType.size(), kStringType) != 0) return false;
            kind = MethodSignature::Kind::String;
            pos += kStringType.size();
            return true;
        default:
            return false;
    }
}

MethodSignature::Kind kindOf(const HostArg& arg) {
    // The cases follow the order of the alternatives in HostArg; reordering that variant means
    // changing them too.
    switch (arg.index()) {
        case 0:
            return MethodSignature::Kind::Boolean;
        case 1:
            return MethodSignature::Kind::Int;
        case 2:
            return MethodSignature::Kind::Double;
        default:
            return MethodSignature::Kind::String;
    }
}

}  // namespace

MethodSignature::MethodSignature(const std::string& text) {
    if (text.empty() || text[0] != '(') return;
    std::size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        Kind kind;
        if (!readKind(text, pos, false, kind)) return;
        _arguments.push_back(kind);
    }
    // The text ended before a closing parenthesis.
    if (pos >= text.size()) return;
    ++pos;
    if (!readKind(text, pos, true, _result)) return;
    // Text left after the result makes it invalid: "()V" passes, "()VI" does not.
    _valid = pos == text.size();
}

bool MethodSignature::accepts(const HostArgs& args) const {
    if (!_valid || args.size() != _arguments.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Kinds must match exactly with no conversion, so an int is refused where the signature
        // says D.
        if (kindOf(args[i]) != _arguments[i]) return false;
    }
    return true;
}

bool MethodSignature::gives(const HostResult& result) const {
    // Does not look at _valid, so callers check isValid first, as HostMethods does.
    switch (_result) {
        case Kind::Void:
            return std::holds_alternative<std::monostate>(result);
        case Kind::Boolean:
            return std::holds_alternative<bool>(result);
        case Kind::Int:
            return std::holds_alternative<int>(result);
        case Kind::Double:
            return std::holds_alternative<double>(result);
        case Kind::String:
            return std::holds_alternative<std::string>(result);
    }
    return false;
}

}  // namespace host
