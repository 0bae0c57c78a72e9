#pragma once
// One tag of a tagged data file: a lower-case name and its values in file
// order. Tags are shared by pointer between a parser and its users.

#include <string>
#include <vector>

#include "QelSDK/Auxiliary/QelDataValue.h"

namespace QelSDK {

class CDataTag {
public:
    CDataTag() = default;

    const std::string& GetName() const { return name_; }
    // Stores the name lower-cased.
    void SetName(const std::string& name);

    unsigned int GetValueCount() const { return static_cast<unsigned int>(values_.size()); }
    // Asserts when index is out of range; the value then answered is an
    // empty string value that belongs to no tag.
    const CDataValue& GetValue(unsigned int index) const;
    // The value's integer, or `def` when index is out of range or the value
    // is a string (the latter logged).
    int GetInt(unsigned int index, int def) const;
    // The value's text, or a copy of `def` when index is out of range or the
    // value is a number (the latter logged).
    std::string& GetString(std::string& out, unsigned int index, const std::string& def) const;

    // Appends a string value with exactly that text.
    void AddString(const std::string& text);
    void AddInt(int n);
    void AddValue(const CDataValue& value);

private:
    std::string name_;
    std::vector<CDataValue> values_;
};

}  // namespace QelSDK
