// The remembered values of the export dialogs: first use, the next number,
// the XML export's firm from the settings, and registry failures.

#include "base/atomic_file.h"
#include "base/ole_date.h"
#include "base/scripted_prompter.h"
#include "config/registry.h"
#include "config/setup.h"
#include "exports/export_values.h"
#include "exports/supplier_format.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// The fixture holds a registry file in a temp folder and settings with the firm name and taxpayer
// number that the exports fall back on.
class ExportValuesTest : public ::testing::Test {
protected:
    ExportValuesTest() {
        setup_.Name = "ООО Окна";
        setup_.INN = "7701234567";
    }

    TExportValues Load(const SupplierFormat& format) {
        // Every load uses the same order name and the export folder "/srv/Export", which the
        // expected file names below begin with.
        return LoadExportValues(format, registry_, setup_, "З-15", "/srv/Export", prompter_);
    }

    test::TempFolder temp_{"kvf-export-values"};
    const fs::path& dir_ = temp_.Path();
    Registry registry_{(dir_ / "registry.reg").string()};
    TkvfSetup setup_;
    ScriptedPrompter prompter_;
};

using ExportTbmValues = ExportValuesTest;
using ExportXmlValues = ExportValuesTest;

TEST_F(ExportTbmValues, FirstUseTakesTheDefaults) {
    struct Case {
        const char* name;
        const SupplierFormat* format;
        const char* firmID;
        const char* fileName;
    };
    // The text formats default to firm code "0000" and number 1, giving Z, 0000, 0001 and ".txt".
    // XML takes the taxpayer number instead, giving Z, 7701234567, 0001 and ".xml".
    const Case cases[] = {
        {"tbm", &TbmFormat, "0000", "/srv/Export/Z00000001.txt"},
        {"vorne", &VorneFormat, "0000", "/srv/Export/Z00000001.txt"},
        {"xml: the firm's taxpayer number", &XmlFormat, "7701234567", "/srv/Export/Z77012345670001.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TExportValues v = Load(*c.format);
        EXPECT_EQ(c.firmID, v.FirmID);
        EXPECT_EQ("ООО Окна", v.FirmName);
        EXPECT_EQ(1, v.OrderNo);
        EXPECT_EQ("З-15", v.OrderName);
        // The date defaults to today with the time of day dropped. OLE dates count days, so floor
        // removes the fractional time part.
        EXPECT_EQ(std::floor(NowOle()), v.OrderDate);
        EXPECT_EQ(c.fileName, v.FileName);
        EXPECT_TRUE(registry_.KeyExists(c.format->RegistryKey)) << "the key is created on loading";
    }
    EXPECT_TRUE(prompter_.records.empty());
}

TEST_F(ExportTbmValues, SavedValuesComeBackWithTheNextNumber) {
    TExportValues v = Load(TbmFormat);
    v.FirmID = "0123";
    v.FirmName = "Фирма";
    v.OrderNo = 7;
    v.OrderDate = EncodeDate(2026, 3, 1);
    v.FileName = "/elsewhere/x.txt";
    // The edited values are saved, so the next load should return them with OrderNo advanced by
    // one.
    SaveExportValues(TbmFormat, v, registry_, prompter_);

    const TExportValues next = Load(TbmFormat);
    EXPECT_EQ("0123", next.FirmID);
    EXPECT_EQ("Фирма", next.FirmName);
    // The saved 7 comes back as 8.
    EXPECT_EQ(8, next.OrderNo);
    EXPECT_EQ(EncodeDate(2026, 3, 1), next.OrderDate);
    // The name is rebuilt from the folder, firm "0123" and number 8, giving "/srv/Export/" plus Z,
    // 0123, 0008 and ".txt".
    EXPECT_EQ("/srv/Export/Z01230008.txt", next.FileName) << "the file name is rebuilt, not remembered";
    registry_.OpenKey(TbmFormat.RegistryKey, false);
    // The typed file name is still stored under the key; it is only not used on loading.
    EXPECT_EQ("/elsewhere/x.txt", registry_.ReadString("FileName"));
    // Each format keeps its own values.
    EXPECT_EQ(1, Load(VorneFormat).OrderNo);
}

TEST_F(ExportXmlValues, EmptyRememberedFirmFallsBackToTheSettings) {
    for (const SupplierFormat* format : {&TbmFormat, &XmlFormat}) {
        registry_.OpenKey(format->RegistryKey, true);
        // Empty strings are written under both keys, so both formats see a firm that was
        // remembered but is empty.
        registry_.WriteString("FirmID", "");
        registry_.WriteString("FirmName", "");
    }
    const TExportValues xml = Load(XmlFormat);
    EXPECT_EQ("7701234567", xml.FirmID);
    EXPECT_EQ("ООО Окна", xml.FirmName);
    // The text exports keep a remembered empty value as it is.
    const TExportValues tbm = Load(TbmFormat);
    EXPECT_EQ("", tbm.FirmID);
    EXPECT_EQ("", tbm.FirmName);
}

TEST_F(ExportTbmValues, RegistryFailuresAreShownAndTheExportGoesOn) {
    // The registry file is overwritten with text it cannot parse, which makes both loading and
    // saving fail.
    WriteFileAtomic(registry_.FileName(), "this is no registry file");
    const TExportValues v = Load(TbmFormat);
    ASSERT_EQ(1u, prompter_.records.size());
    EXPECT_EQ(MessageKind::Error, prompter_.records[0].kind);
    // The message starts with the load error sentence, followed by CR LF and the reason in
    // parentheses.
    EXPECT_EQ(0u, prompter_.records[0].text.find("Ошибка загрузки параметров из системного реестра!\r\n("));
    // Loading still returns the first-use defaults after the error.
    EXPECT_EQ("0000", v.FirmID);
    EXPECT_EQ(1, v.OrderNo);

    SaveExportValues(TbmFormat, v, registry_, prompter_);
    ASSERT_EQ(2u, prompter_.records.size());
    EXPECT_EQ(0u, prompter_.records[1].text.find("Ошибка записи параметров в системный реестр!\r\n("));
    // The failed save left the unreadable file exactly as it was.
    EXPECT_EQ("this is no registry file", ReadFileBytes(registry_.FileName()));
}

// The number is padded to at least four digits, but longer numbers stay whole: 12345 keeps its
// five digits, and 9999 fills exactly four.
TEST_F(ExportTbmValues, FileNamePadsTheNumberToFourDigits) {
    EXPECT_EQ("/e/Z01230007.txt", ExportFileName(TbmFormat, "/e", "0123", 7));
    EXPECT_EQ("/e/ZAB9999.xml", ExportFileName(XmlFormat, "/e", "AB", 9999));
    // An empty folder gives a bare file name with no leading slash.
    EXPECT_EQ("Z000012345.txt", ExportFileName(VorneFormat, "", "0000", 12345)) << "no export folder";
}

} // namespace
} // namespace kvf
