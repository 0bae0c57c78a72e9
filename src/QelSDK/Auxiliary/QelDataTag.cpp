/*
 * Keeps a tag's values in order and gives typed reads that fall back to the caller's default, so a
 * missing or mistyped value needs no check beforehand.
 */
#include "QelSDK/Auxiliary/QelDataTag.h"

#include "QelSDK/Auxiliary/FileIO/QelPathHelper.h"
#include "QelSDK/Auxiliary/QelDebug.h"

namespace QelSDK {

void CDataTag::SetName(const std::string& name) { name_ = ToLower(name); }

const CDataValue& CDataTag::GetValue(unsigned int index) const {
    bool outside = index >= values_.size();
    AssertReport(QEL_HERE, outside, SJIS("範囲外の指定"));
    if (outside) {
        // One object per thread, emptied on each bad index, so the returned reference stays valid
        // after the return.
        thread_local CDataValue none;
        none = CDataValue();
        return none;
    }
    return values_[index];
}

int CDataTag::GetInt(unsigned int index, int def) const {
    int n = def;
    // The range test must come first, or values_ would be indexed past its end.
    if (index >= values_.size() || values_[index].GetInt(n) != 0) return def;
    return n;
}

std::string& CDataTag::GetString(std::string& out, unsigned int index,
                                 const std::string& def) const {
    if (index >= values_.size() || values_[index].GetString(out) != 0) out = def;
    return out;
}

void CDataTag::AddString(const std::string& text) { values_.emplace_back(text); }

void CDataTag::AddInt(int n) { values_.emplace_back(n); }

void CDataTag::AddValue(const CDataValue& value) { values_.push_back(value); }

}  // namespace QelSDK
