// Hostile values in the exports: line breaks and other control characters
// in the fields of the fixed-column files, and firm codes that would lead
// the file name out of the export folder.

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/text.h"
#include "config/registry.h"
#include "config/setup.h"
#include "export_fixture.h"
#include "exports/supplier_export.h"
#include "exports/supplier_format.h"

namespace kvf::test {
namespace {

class HostileExport : public ExportFixture {
protected:
    ExportWriteResult Write(const SupplierFormat& format) {
        ExportWriteContext context{prompter_, catalog_, OrdersDir()};
        return WriteExportFile(format, values_, OrderSource(), context);
    }
    void ReopenCatalog() {
        dm_.T_Catalog.Close();
        dm_.T_Catalog.Open();
    }
    std::vector<std::string> WrittenLines(const SupplierFormat& format) {
        EXPECT_EQ(ExportWriteResult::Written, Write(format));
        const std::string bytes = ReadFileBytes(values_.FileName);
        fs::remove(values_.FileName);
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(bytes.substr(start, end - start));
        EXPECT_EQ(bytes.size(), start) << "the file ends with CR LF";
        return lines;
    }
};

using HostileTextExport = HostileExport;
using HostileFirmCode = HostileExport;

// Every field of a fixed-column line with a control character: the file has
// as many lines as without them, each of the same width, with blanks where
// the control characters were.
TEST_F(HostileTextExport, ControlCharactersInFieldsBecomeBlanks) {
    for (const SupplierFormat* format : {&TbmFormat, &VorneFormat}) {
        SCOPED_TRACE(format->ExportName);
        const std::vector<std::string> clean = WrittenLines(*format);

        values_.OrderName = "З-15\r\nЗаявка № 999";
        values_.FirmName = "ООО\r\n\"Окна\"\t& Двери\x1B";
        dm_.DB_Catalog.Exec(
            "UPDATE Catalog SET Name = 'Петля' || char(13, 10) || 'верхняя', "
            "ProdArticle = 'VB' || char(10) || '100', ProdArticle2 = 'T' || char(13) || '100', "
            "Unit = char(9) || 'шт' WHERE ID = 'A1'");
        ReopenCatalog();
        const std::vector<std::string> hostile = WrittenLines(*format);
        ASSERT_EQ(clean.size(), hostile.size());
        for (size_t i = 0; i < clean.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            // Below the five heading lines every line has its fixed width.
            if (i >= 5) {
                EXPECT_EQ(clean[i].size(), hostile[i].size()) << FromAnsi(hostile[i]);
            }
            for (char c : hostile[i])
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << FromAnsi(hostile[i]);
        }
        const std::string all = FromAnsi(JoinLines(hostile));
        EXPECT_NE(std::string::npos, all.find("Название З-15  Заявка № 999"));
        EXPECT_NE(std::string::npos, all.find("Петля  верхняя"));

        values_.OrderName = "З-15";
        values_.FirmName = "ООО \"Окна & Двери\"";
        dm_.DB_Catalog.Exec("UPDATE Catalog SET Name = 'Петля верхняя', ProdArticle = 'VB-100', "
                            "ProdArticle2 = 'T-100', Unit = 'шт' WHERE ID = 'A1'");
        ReopenCatalog();
    }
}

// A firm code that leaves the export folder or breaks the name: refused with
// the field named, nothing written anywhere, no folder made.
TEST_F(HostileFirmCode, AFirmCodeUnfitForAFileNameIsRefused) {
    const char* const codes[] = {"../../x", "..", "a/b", "a\\b", "01\r\n23", "01\t23"};
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        values_.FirmID = code;
        values_.FileName = ExportFileName(XmlFormat, ExportDir(), values_.FirmID, 7);
        prompter_.records.clear();
        EXPECT_THROW(CheckExportValues(values_), KvfError);
        EXPECT_EQ(ExportWriteResult::Failed, Write(XmlFormat));
        ASSERT_EQ(1u, prompter_.records.size());
        EXPECT_NE(std::string::npos, prompter_.records[0].text.find("Значение поля \"Шифр фирмы\""))
            << prompter_.records[0].text;
        EXPECT_TRUE(fs::is_empty(ExportDir()));
        EXPECT_EQ((std::vector<fs::path>{}), [&] {
            std::vector<fs::path> strays;
            for (const auto& entry : fs::directory_iterator(dir_))
                if (entry.path().filename().string()[0] == 'Z' || entry.path().filename() == "x")
                    strays.push_back(entry.path());
            return strays;
        }());
    }
    values_.FirmID = "0123";
    values_.FileName = ExportDir() + "/Z01\r\n230007.xml";
    try {
        CheckExportValues(values_);
        ADD_FAILURE() << "a file name with a line break passed";
    } catch (const KvfError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("\"Файл экспорта\"")) << e.what();
    }
    values_.FileName = ExportDir() + "/../Z01230007.xml";
    EXPECT_NO_THROW(CheckExportValues(values_)) << "a file name the user typed may name any folder";
}

// A firm code remembered by an older version is passed over on loading.
TEST_F(HostileFirmCode, ARememberedFirmCodeUnfitForAFileNameIsPassedOver) {
    Registry registry((dir_ / "registry.reg").string());
    TkvfSetup setup;
    setup.INN = "7701234567";
    registry.OpenKey(TbmFormat.RegistryKey, true);
    registry.WriteString("FirmID", "../../x");
    registry.OpenKey(XmlFormat.RegistryKey, true);
    registry.WriteString("FirmID", "01\r\n23");
    EXPECT_EQ("0000", LoadExportValues(TbmFormat, registry, setup, "1", ExportDir(), prompter_).FirmID);
    EXPECT_EQ("7701234567", LoadExportValues(XmlFormat, registry, setup, "1", ExportDir(), prompter_).FirmID);
    EXPECT_TRUE(prompter_.records.empty());
}

} // namespace
} // namespace kvf::test
