/*
 * Keeps the game's state in one fixed-size record and moves it to and from a slot's file as raw
 * bytes. Values are reached through range-checked access, and a load replaces the record only
 * after a complete read.
 */
#include "GameRoutine/CSaveData.h"

#include <cstdio>
#include <cstring>

#include "QelSDK/Auxiliary/FileIO/QelFileRead.h"
#include "QelSDK/Auxiliary/FileIO/QelFileWrite.h"
#include "QelSDK/Auxiliary/QelDebug.h"

void CSaveData::Clear() { std::memset(&r_, 0, sizeof(r_)); }

void CSaveData::Reset() {
    Clear();
    r_.scenario = -1;
}

int CSaveData::GetValue(int i) const {
    bool inside = i >= 0 && i < kValueCount;
    QelSDK::AssertReport(QEL_HERE, !inside, SJIS("変数の範囲が適切ではありません %d"), i);
    return inside ? r_.values[i] : 0;
}

void CSaveData::SetValue(int i, int value) {
    bool inside = i >= 0 && i < kValueCount;
    QelSDK::AssertReport(QEL_HERE, !inside, SJIS("変数の範囲が適切ではありません %d"), i);
    if (inside) r_.values[i] = value;
}

std::string CSaveData::GetFileName(int slot) {
    char name[32];
    // Slot 7 gives "data/SaveData007.dat". The longest int takes 11 characters, so the name needs
    // at most 29 bytes with its end mark.
    std::snprintf(name, sizeof(name), "data/SaveData%03d.dat", slot);
    return name;
}

int CSaveData::Load(int slot) {
    std::string name = GetFileName(slot);
    QelSDK::CFileRead file;
    if (file.Open(name) != 0) return 1;  // logged by the reader
    // Only a whole record is taken; anything else leaves the game as it is.
    SaveDataRecord read;
    // The size is compared first because a longer file would still deliver a full record to the
    // read.
    if (file.GetSize() != kFileSize || file.Read(&read, kFileSize) != kFileSize) {
        QelSDK::LogMessage(QEL_HERE, 0, SJIS("セーブデータのサイズが違います %s"), name.c_str());
        return 1;
    }
    r_ = read;
    return 0;
}

int CSaveData::Save(int slot) {
    return QelSDK::CFileWrite::WriteFile(GetFileName(slot), &r_, kFileSize);
}
