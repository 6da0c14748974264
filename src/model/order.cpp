/*
 * Keeps an order's positions and reads and writes the order record and file. Positions are owned
 * through unique pointers, and each is given this order as its owner. Cursor is the shared state
 * of the included-positions walk: FirstIncluded sets it and NextIncluded advances it, and
 * AddMatListTo uses that walk. LoadFromStream reads the seven leading items, checks the version,
 * then reads the rest with that version. LoadFromFile writes the loaded order again and compares
 * the lengths to catch a cut-off file.
 */
#include "model/order.h"

#include "base/error.h"
#include "base/ole_date.h"
#include "base/prompter.h"
#include "base/text.h"
#include "base/typed_stream.h"
#include "base/version_date.h"
#include "model/file_version_check.h"
#include "model/record_file.h"
#include "model/record_list.h"
#include "model/record_versions.h"

#include <algorithm>
#include <cmath>

#include <cstdio>

namespace kvf {

namespace {

// Layout without the four parameter defaults (two texts instead).
constexpr const char* kVersionOrderParameters = "10.12.2009";

const FileVersionTexts kOrderVersionTexts = {
    "Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %s\r\nТекущая версия: %s",
    "Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\nДанный модуль "
    "технолога поддерживает файлы заказа\r\nверсии не старше: %s!\r\nЗагружаемая версия: %s"};

// Cursor value once no included position is left.
constexpr int kCursorDone = 100000;

// The bytes of an order image after its header text, which is not compared
// with anything and so may be of any length.
size_t sizeAfterHeader(TSpecStream& stream) {
    // The stream is rewound so the header is read from the start, and it is left just after the
    // header.
    stream.Seek(0);
    stream.ReadText();
    return stream.Size() - stream.Position();
}

} // namespace

TkvfOrder::TkvfOrder() : Version(kCurrentOrderVersion) {
    Created = NowOle();
    Modified = Created;
    // RegDate is Created with the time of day cut off, e.g. 45000.75 becomes 45000.0.
    RegDate = std::floor(Created);
}

void TkvfOrder::DeletePosition(int i) {
    // at() throws std::out_of_range for a bad index before erase could get an invalid iterator.
    Positions.at(i); // range check
    Positions.erase(Positions.begin() + i);
}

TkvfConstruction& TkvfOrder::AddPosition() {
    return AppendPosition(std::make_unique<TkvfConstruction>(this));
}

TkvfConstruction& TkvfOrder::AppendPosition(std::unique_ptr<TkvfConstruction> position) {
    // The owner is set even on a position made for another order, so it names the order that now
    // holds it.
    position->Order = this;
    Positions.push_back(std::move(position));
    return *Positions.back();
}

TkvfConstruction* TkvfOrder::FindPosition(const std::string& no) const {
    for (const auto& position : Positions)
        if (SameText(position->No, no))
            return position.get();
    return nullptr;
}

std::string TkvfOrder::NextFreeNo() const {
    // The search starts at Count() + 1. With labels 001, 002 and 004 it tries 004, finds it taken
    // and gives 005. %.3d pads to three digits, so 1000 stays 1000.
    for (int number = Count() + 1;; ++number) {
        char label[16];
        std::snprintf(label, sizeof label, "%.3d", number);
        if (FindPosition(label) == nullptr)
            return label;
    }
}

int TkvfOrder::IncludedCount() const {
    return static_cast<int>(
        std::count_if(Positions.begin(), Positions.end(), [](const auto& p) { return p->Included; }));
}

TkvfConstruction* TkvfOrder::FirstIncluded() {
    Cursor = 0;
    return NextIncluded();
}

TkvfConstruction* TkvfOrder::NextIncluded() {
    // The walk resumes at Cursor. While the order has fewer than kCursorDone positions, that value
    // lies past every index, so further calls keep giving nullptr.
    for (int i = Cursor; i < Count(); ++i) {
        if (Positions[i]->Included) {
            Cursor = i + 1;
            return Positions[i].get();
        }
    }
    Cursor = kCursorDone;
    return nullptr;
}

void TkvfOrder::SortByNo() {
    // stable_sort keeps positions with equal numbers in their present order.
    std::stable_sort(Positions.begin(), Positions.end(),
                     [](const auto& a, const auto& b) { return compareAnsi(a->No, b->No) < 0; });
}

void TkvfOrder::SortByName() {
    std::stable_sort(Positions.begin(), Positions.end(),
                     [](const auto& a, const auto& b) { return compareAnsi(a->Name, b->Name) < 0; });
}

Money TkvfOrder::Total() const {
    Money total;
    for (const auto& position : Positions)
        if (position->Included)
            total += position->PositionTotal();
    return total;
}

Money TkvfOrder::TotalNDS() const {
    if (!GetTotalNDS)
        return Money();
    // Total 1000 with NDSTax 18 gives 1000 x 0.18 = 180, rounded to money by MulRound.
    return Total().MulRound(static_cast<double>(NDSTax) / 100);
}

void TkvfOrder::AddMatListTo(TkvfMatList* list, Prompter* prompter) {
    // FirstIncluded resets Cursor, so a walk the caller has open is restarted and left at
    // kCursorDone.
    for (TkvfConstruction* position = FirstIncluded(); position != nullptr; position = NextIncluded())
        position->AddMatListTo(list, prompter);
}

void TkvfOrder::SaveToStream(TSpecStream& stream) const {
    stream.WriteText(Header);
    stream.WriteText(Version);
    stream.WriteInteger(Reserved1);
    stream.WriteInteger(Reserved2);
    stream.WriteDate(Created);
    stream.WriteDate(Modified);
    stream.WriteInteger(Reserved3);
    // The texts go out in this list's order, and LoadFromStream reads them in the same order.
    for (const std::string* text :
         {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phones, &Remark})
        stream.WriteText(*text);
    stream.WriteDate(RegDate);
    stream.WriteBoolean(RegDateSet);
    for (const std::string* text :
         {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        stream.WriteText(*text);
    stream.WriteInteger(Falz);
    stream.WriteInteger(Dorn);
    stream.WriteInteger(StulpType);
    stream.WriteInteger(OpenType);
    stream.WriteInteger(PriceGroupNo);
    stream.WriteSingle(NDSTax);
    stream.WriteBoolean(GetTotalNDS);
    stream.WriteBoolean(ShowIncludeNDS);
    SaveCurrencies(stream, Currencies);
    stream.WriteInteger(CurrencyID);
    stream.WriteLines(Memo);
    SaveRecords(stream, Positions);
}

bool TkvfOrder::LoadFromStream(TSpecStream& stream, bool& converted, Prompter& prompter) {
    converted = false;
    stream.ReadText(); // the header is not compared with anything
    Version = stream.ReadText();
    Reserved1 = stream.ReadInteger();
    Reserved2 = stream.ReadInteger();
    Created = stream.ReadDate();
    Modified = stream.ReadDate();
    Reserved3 = stream.ReadInteger();

    // Only the seven items above share every version's layout. A refused or declined version stops
    // before the particulars from OrderNo on are read.
    if (!CheckFileVersion(Version, kCurrentOrderVersion, kOrderVersionTexts, converted, prompter))
        return false;

    for (std::string* text : {&OrderNo, &AltOrderNo, &Customer, &ObjectName, &Address, &Phones, &Remark})
        *text = stream.ReadText();
    RegDate = stream.ReadDate();
    RegDateSet = stream.ReadBoolean();
    for (std::string* text : {&ProfSys, &InnerProfColor, &OuterProfColor, &FurnSys, &FurnColor, &Handle})
        *text = stream.ReadText();
    // The branch not taken is cleared as well, so no value from an earlier load stays behind.
    if (VersionAtLeast(Version, kVersionOrderParameters)) {
        Falz = stream.ReadInteger();
        Dorn = stream.ReadInteger();
        StulpType = stream.ReadInteger();
        OpenType = stream.ReadInteger();
        ObsoleteText1.clear();
        ObsoleteText2.clear();
    } else {
        // A reused order keeps no defaults of a file read before.
        Falz = 0;
        Dorn = 0;
        StulpType = 0;
        OpenType = 0;
        ObsoleteText1 = stream.ReadText();
        ObsoleteText2 = stream.ReadText();
    }
    PriceGroupNo = stream.ReadInteger();
    NDSTax = stream.ReadSingle();
    GetTotalNDS = stream.ReadBoolean();
    ShowIncludeNDS = stream.ReadBoolean();
    LoadCurrencies(stream, Currencies);
    CurrencyID = stream.ReadInteger();
    Memo = stream.ReadLines();

    // Positions of a previous load are removed, then ReadRecords runs the callback once per stored
    // record. Each position is read with the file's Version, not the current one.
    ClearPositions();
    ReadRecords(stream, [&] {
        auto position = std::make_unique<TkvfConstruction>(this);
        position->LoadFromStream(stream, Version);
        Positions.push_back(std::move(position));
    });
    return true;
}

bool TkvfOrder::SaveToFile(const std::string& fileName, Prompter& prompter) {
    // Version is set to the current one before the record is written.
    return SaveRecordFile(fileName, "Ошибка сохранения заказа!", prompter, [&](TSpecStream& stream) {
        Version = kCurrentOrderVersion;
        SaveToStream(stream);
    });
}

bool TkvfOrder::LoadFromFile(const std::string& fileName, bool& converted, Prompter& prompter) {
    converted = false;
    return LoadRecordFile(fileName, "Ошибка загрузки заказа!", prompter, [&](TSpecStream& stream) {
        if (!LoadFromStream(stream, converted, prompter))
            return false;
        // The reader takes missing trailing items as empty, so a cut-off file
        // reads without complaint. Its current layout written again is then
        // longer than the file it came from.
        TSpecStream image;
        SaveToStream(image);
        // A converted file has an older layout whose length differs, so only unconverted files are
        // compared. Headers are left out of the comparison because their lengths need not match.
        if (!converted && sizeAfterHeader(image) > sizeAfterHeader(stream))
            throw KvfError("Файл заказа поврежден: данные обрываются.");
        return true;
    });
}

} // namespace kvf
