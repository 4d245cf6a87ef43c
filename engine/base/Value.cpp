// Variant value conversions and copies.
#include "engine/base/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace eng {

// Stores one value of a changeable kind and converts it between kinds. A type tag says which
// member counts: a union slot for numbers and flags, a string, or one of three heap-allocated
// containers. Constructors set tag and storage together, and equality and the dump dereference the
// container the tag names, so a container tag must come with a non-null pointer. Copies are deep;
// moves hand over the storage and turn the source into null. Reads through a const value leave it
// unchanged, while the non-const container accessors may replace what it holds.
const Value Value::Null;

namespace {
// The const container accessors return references, so they need objects that outlive the call when
// there is no container to refer to; these three shared empties serve for that.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// With %g, precision counts significant digits and trailing zeros are dropped, so 2.50 gives
// "2.5". Sign, 16 digits, point and exponent fit well within 64 characters.
std::string realText(double v, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    return buf;
}
}  // namespace

Value::Value() = default;
Value::Value(unsigned char v) : _type(Type::BYTE) {
    _field.byteVal = v;
}
Value::Value(int v) : _type(Type::INTEGER) {
    _field.intVal = v;
}
Value::Value(unsigned int v) : _type(Type::UNSIGNED) {
    _field.unsignedVal = v;
}
Value::Value(float v) : _type(Type::FLOAT) {
    _field.floatVal = v;
}
Value::Value(double v) : _type(Type::DOUBLE) {
    _field.doubleVal = v;
}
Value::Value(bool v) : _type(Type::BOOLEAN) {
    _field.boolVal = v;
}
// A null pointer becomes the empty text, since building a std::string from null is undefined.
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a built-in conversion.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(const std::string& v) : _type(Type::STRING), _string(v) {}
// The container constructors copy the whole argument, so later changes to the caller's container
// do not show here.
Value::Value(const ValueVector& v) : _type(Type::VECTOR), _vector(new ValueVector(v)) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _map(new ValueMap(v)) {}
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP), _intKeyMap(new ValueMapIntKey(v)) {}
Value::Value(const Value& other) {
    copyFrom(other);
}
// Being noexcept lets a std::vector of values move its elements when it grows instead of
// deep-copying them.
Value::Value(Value&& other) noexcept
    : _type(other._type),
      _field(other._field),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map)),
      _intKeyMap(std::move(other._intKeyMap)) {
    // The container pointers of the source are null by now. Leaving its old tag would make a later
    // comparison or dump of it dereference null.
    other._type = Type::NONE;
}
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before a member of this value changes. That makes it possible to
        // assign an element of this value's own array to it, although the assignment destroys that
        // array.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _field = other._field;
        _string = std::move(other._string);
        _vector = std::move(other._vector);
        _map = std::move(other._map);
        _intKeyMap = std::move(other._intKeyMap);
        other._type = Type::NONE;
    }
    return *this;
}

void Value::copyFrom(const Value& other) {
    _type = other._type;
    _field = other._field;
    _string = other._string;
    // A new container is allocated and its elements are copied through the copy constructor, so
    // nested arrays and maps are duplicated to their full depth and the two values share nothing.
    _vector.reset(other._vector ? new ValueVector(*other._vector) : nullptr);
    _map.reset(other._map ? new ValueMap(*other._map) : nullptr);
    _intKeyMap.reset(other._intKeyMap ? new ValueMapIntKey(*other._intKeyMap) : nullptr);
}

bool Value::operator==(const Value& other) const {
    // Kinds must match before contents are looked at: integer 1 and unsigned 1 are unequal. The
    // check also ensures that the container dereferences below find a pointer on both sides.
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::BYTE:
            return _field.byteVal == other._field.byteVal;
        case Type::INTEGER:
            return _field.intVal == other._field.intVal;
        case Type::UNSIGNED:
            return _field.unsignedVal == other._field.unsignedVal;
        case Type::FLOAT:
            // Reals compare exactly, without a tolerance, and a NaN is unequal even to itself.
            return _field.floatVal == other._field.floatVal;
        case Type::DOUBLE:
            return _field.doubleVal == other._field.doubleVal;
        case Type::BOOLEAN:
            return _field.boolVal == other._field.boolVal;
        case Type::STRING:
            return _string == other._string;
        case Type::VECTOR:
            return *_vector == *other._vector;
        case Type::MAP:
            // Map equality does not depend on iteration order, and the elements are compared with
            // this same operator.
            return *_map == *other._map;
        case Type::INT_KEY_MAP:
            return *_intKeyMap == *other._intKeyMap;
    }
    return false;
}

unsigned char Value::asByte() const {
    // Going through int keeps just the low eight bits: 300 gives 44 and -1 gives 255.
    return static_cast<unsigned char>(asInt());
}

int Value::asInt() const {
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return _field.intVal;
        case Type::UNSIGNED:
            return static_cast<int>(_field.unsignedVal);
        case Type::FLOAT:
            // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
            return static_cast<int>(_field.floatVal);
        case Type::DOUBLE:
            return static_cast<int>(_field.doubleVal);
        case Type::BOOLEAN:
            return _field.boolVal ? 1 : 0;
        case Type::STRING:
            // Parsing stops at the first character that is not part of a number: "12px" gives 12,
            // and "true" gives 0.
            return std::atoi(_string.c_str());
        default:
            return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (_type) {
        case Type::UNSIGNED:
            return _field.unsignedVal;
        case Type::STRING:
            // Text and reals are converted directly rather than through asInt, because values such
            // as 4000000000 fit an unsigned int but not an int.
            return static_cast<unsigned int>(std::strtoul(_string.c_str(), nullptr, 10));
        case Type::FLOAT:
            return static_cast<unsigned int>(_field.floatVal);
        case Type::DOUBLE:
            return static_cast<unsigned int>(_field.doubleVal);
        default:
            // A negative integer wraps around: -1 becomes 4294967295 with a 32-bit int.
            return static_cast<unsigned int>(asInt());
    }
}

float Value::asFloat() const {
    // Narrowing from double rounds integers beyond 24 bits: 16777217 becomes 16777216.
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BYTE:
            return _field.byteVal;
        case Type::INTEGER:
            return _field.intVal;
        case Type::UNSIGNED:
            return _field.unsignedVal;
        case Type::FLOAT:
            return _field.floatVal;
        case Type::DOUBLE:
            return _field.doubleVal;
        case Type::BOOLEAN:
            return _field.boolVal ? 1.0 : 0.0;
        case Type::STRING:
            return std::atof(_string.c_str());
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::STRING:
            // The match is exact and case-sensitive, so "0.0", "False" and a single space all
            // count as true.
            return !(_string.empty() || _string == "0" || _string == "false");
        case Type::FLOAT:
            // Reals are tested directly, since asInt would cut 0.5 to 0 and report false.
            return _field.floatVal != 0.0f;
        case Type::DOUBLE:
            return _field.doubleVal != 0.0;
        default:
            return asInt() != 0;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BYTE:
            return std::to_string(_field.byteVal);
        case Type::INTEGER:
            return std::to_string(_field.intVal);
        case Type::UNSIGNED:
            return std::to_string(_field.unsignedVal);
        case Type::FLOAT:
            // Seven digits hide float noise: 0.1f prints as "0.1", where nine digits would show
            // 0.100000001. The text may therefore not read back as the identical float, and 16
            // digits for doubles has the same limit.
            return realText(_field.floatVal, 7);
        case Type::DOUBLE:
            return realText(_field.doubleVal, 16);
        case Type::BOOLEAN:
            return _field.boolVal ? "true" : "false";
        case Type::STRING:
            return _string;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return _vector ? *_vector : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _map ? *_map : kEmptyMap;
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _intKeyMap ? *_intKeyMap : kEmptyIntKeyMap;
}

// A value of another kind is discarded and becomes an empty array, so calling this on integer 5
// loses the 5. Overload resolution picks this version for a non-const value even when the caller
// just reads; go through a const reference to leave the value alone.
ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR) reset(Type::VECTOR);
    return *_vector;
}
ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) reset(Type::MAP);
    return *_map;
}
ValueMapIntKey& Value::asIntKeyMap() {
    if (_type != Type::INT_KEY_MAP) reset(Type::INT_KEY_MAP);
    return *_intKeyMap;
}

void Value::reset(Type type) {
    *this = Value();
    // The assignment before this has released the old text and containers. Container tags then get
    // their empty container at once, which the accessors dereference without a check.
    _type = type;
    if (type == Type::VECTOR) _vector.reset(new ValueVector());
    if (type == Type::MAP) _map.reset(new ValueMap());
    if (type == Type::INT_KEY_MAP) _intKeyMap.reset(new ValueMapIntKey());
}

// Containers recurse into their elements: an array of 1, "a" and null gives [1, "a", null]. Quotes
// inside texts are not escaped, and map entries come in the hash table's unspecified order, so the
// dump is unsuited to parsing or exact comparison of larger maps.
std::string Value::getDescription() const {
    std::ostringstream out;
    switch (_type) {
        case Type::NONE:
            out << "null";
            break;
        case Type::STRING:
            out << '"' << _string << '"';
            break;
        case Type::VECTOR: {
            out << '[';
            bool first = true;
            for (const auto& v : *_vector) {
                out << (first ? "" : ", ") << v.getDescription();
                first = false;
            }
            out << ']';
            break;
        }
        case Type::MAP: {
            out << '{';
            bool first = true;
            for (const auto& kv : *_map) {
                out << (first ? "" : ", ") << '"' << kv.first << "\": " << kv.second.getDescription();
                first = false;
            }
            out << '}';
            break;
        }
        case Type::INT_KEY_MAP: {
            out << '{';
            bool first = true;
            for (const auto& kv : *_intKeyMap) {
                out << (first ? "" : ", ") << kv.first << ": " << kv.second.getDescription();
                first = false;
            }
            out << '}';
            break;
        }
        default:
            out << asString();
            break;
    }
    return out.str();
}

}  // namespace eng
