// Prints the demo templates with `kvf print` for the demo orders, the demo
// selection and generated orders with awkward money, reads the PDFs back with
// `pdftotext -raw` and checks that every printed figure agrees with the ones
// beside it to the last shown decimal: line sums, totals, VAT, the amount
// with VAT and the amount in words.

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "model/construction.h"
#include "model/flugel.h"
#include "model/matlist_item.h"
#include "model/order.h"
#include "model/order_selection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(KVF_CLI) && defined(KVF_PDFTOTEXT)

namespace kvf {
namespace {

namespace fs = std::filesystem;

// Wraps a word in single quotes for the shell; each inner quote closes the quoting, is escaped and
// reopens it, so O'Brien becomes 'O'\''Brien'.
std::string quoted(const std::string& word) {
    std::string result = "'";
    for (char c : word)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Runs a command line; its standard output, and a failure when it exits otherwise than with 0.
std::string shell(const std::vector<std::string>& words) {
    std::string command;
    // Every word is quoted, so paths holding spaces or Cyrillic reach the command as one argument
    // each.
    for (const std::string& word : words)
        command += quoted(word) + " ";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(nullptr, pipe) << command;
    if (!pipe)
        return "";
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // pclose returns the wait status, so any nonzero exit fails the test with the command and its
    // output. The output is returned anyway.
    EXPECT_EQ(0, pclose(pipe)) << command << "\n" << output;
    return output;
}

std::string trimmed(std::string text) {
    // Drops the newlines, spaces and form feeds that pdftotext leaves at the ends of lines and
    // pages.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\f'))
        text.pop_back();
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // pdftotext glues a form feed to the first line of each new page; removing it lets that
        // line match like any other.
        if (!line.empty() && line.front() == '\f')
            line.erase(0, 1);
        lines.push_back(trimmed(line));
    }
    return lines;
}

// A printed amount ("57 270.94") in units of its last decimal (5727094).
long long units(const std::string& shown) {
    // Group spaces and the point are dropped, so "57 270.94" reads as 5727094. The units agree
    // only because every amount in one document has the same number of decimals.
    std::string digits;
    for (char c : shown)
        if (c != ' ' && c != '.')
            digits += c;
    return std::stoll(digits);
}

long long pow10(int n) {
    long long p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// numerator / denominator to the nearest whole number, halves away from zero.
long long roundedQuotient(long long numerator, long long denominator) {
    // Half the denominator is added to the doubled magnitude before integer division, so halves
    // round away from zero: 5/2 gives (10+2)/4 = 3, and -5/2 gives -3.
    const long long magnitude = (std::llabs(numerator) * 2 + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

// A decimal text ("20", "18.5", "2.345") in thousandths.
long long thousandths(const std::string& text) {
    const size_t point = text.find('.');
    // The fraction is padded or cut to three digits: "18.5" gives 18*1000+500 = 18500, and "20"
    // with no point gives 20000.
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    fraction.resize(3, '0');
    return std::stoll(text.substr(0, point)) * 1000 + std::stoll(fraction);
}

// What one printed document showed and how it added up.
struct Document {
    std::string name;
    std::string text;
    int decimals = 2;
    std::string money; // the pattern of a printed amount
};

class DocumentTotals : public ::testing::Test {
protected:
    // Builds a work folder for this process under the temp folder and copies the demo orders into
    // server/Orders and the demo selection beside them. It points KORVENA_REGISTRY at a registry
    // file there, runs Qt offscreen, and adds the default configuration "Demo" with the demo
    // catalog, reports and this server. Every later kvf command in the suite relies on this setup
    // and shares the folder.
    static void SetUpTestSuite() {
        work_ = fs::temp_directory_path() / ("kvf_document_totals_" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_ / "server" / "Orders");
        fs::create_directories(work_ / "pdf");
        for (const auto& entry : fs::directory_iterator(KVF_DEMO_ORDERS_DIR))
            if (entry.path().extension() == ".kfo370")
                fs::copy_file(entry.path(), ordersDir() / entry.path().filename());
        fs::copy_file(KVF_DEMO_SELECTION, work_ / fs::path(KVF_DEMO_SELECTION).filename());
        setenv("KORVENA_REGISTRY", (work_ / "registry.reg").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        shell({KVF_CLI, "config", "add", "Demo", "--catalog", KVF_DEMO_CATALOG_DIR, "--server",
               (work_ / "server").string(), "--reports", KVF_DEMO_REPORT_DIR, "--temp", work_.string(),
               "--default"});
    }
    static void TearDownTestSuite() { fs::remove_all(work_); }

    static fs::path ordersDir() { return work_ / "server" / "Orders"; }

    // The demo templates for an order (`selection` false) or a selection.
    static std::vector<fs::path> templates(bool selection) {
        std::vector<fs::path> result;
        for (const auto& entry : fs::directory_iterator(KVF_DEMO_REPORT_DIR)) {
            // rfind with position 0 is a prefix test, so templates named "sel_…" are for
            // selections. Sorting keeps the order of the checks stable.
            const bool forSelection = entry.path().filename().string().rfind("sel_", 0) == 0;
            if (entry.path().extension() == ".kfr" && forSelection == selection)
                result.push_back(entry.path());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    static std::string eval(const fs::path& file, const std::string& expression) {
        return trimmed(shell({KVF_CLI, "report", "eval", file.string(), expression}));
    }

    static Document print(const fs::path& file, const fs::path& reportTemplate) {
        Document d;
        d.name = file.filename().string() + " / " + reportTemplate.filename().string();
        const fs::path pdf =
            work_ / "pdf" / (file.stem().string() + "_" + reportTemplate.stem().string() + ".pdf");
        shell(
            {KVF_CLI, "print", file.string(), "--template", reportTemplate.string(), "--pdf", pdf.string()});
        d.text = shell({KVF_PDFTOTEXT, "-raw", pdf.string(), "-"});
        // The document's decimals are read from how _FORMATMONEY(1) prints for the file: "1.00"
        // gives 2 and "1" gives 0.
        const std::string one = eval(file, "_FORMATMONEY(1)");
        const size_t point = one.find('.');
        d.decimals = point == std::string::npos ? 0 : static_cast<int>(one.size() - point - 1);
        // An optional minus, one to three digits, then space-separated groups of three, and
        // exactly `decimals` digits after the point: "57 270.94" matches when decimals is 2.
        d.money = "-?\\d{1,3}(?: \\d{3})*";
        if (d.decimals > 0)
            d.money += "\\.\\d{" + std::to_string(d.decimals) + "}";
        return d;
    }

    static long long figure(const Document& d, const std::string& caption) {
        // The amount must end the line right after the caption and a space; the first matching
        // line wins.
        const std::regex re(caption + " (" + d.money + ")$");
        for (const std::string& line : linesOf(d.text)) {
            std::smatch m;
            if (std::regex_search(line, m, re))
                return units(m[1].str());
        }
        ADD_FAILURE() << d.name << ": no \"" << caption << "\" with a whole amount in\n" << d.text;
        // Returns 0 after recording the failure, so the comparisons that use it go on and report
        // too.
        return 0;
    }

    static int counted(const Document& d, const std::string& caption) {
        const std::regex re(caption + " (\\d+)$");
        for (const std::string& line : linesOf(d.text)) {
            std::smatch m;
            if (std::regex_search(line, m, re))
                return std::stoi(m[1].str());
        }
        ADD_FAILURE() << d.name << ": no \"" << caption << "\" in\n" << d.text;
        // -1 can never equal a row count, so a missing caption also shows as a mismatch.
        return -1;
    }

    // An offer: position rows "W x H count price sum", then the totals and the words.
    static void checkOffer(const Document& d, const fs::path& file) {
        SCOPED_TRACE(d.name);
        // An offer row reads "width x height count price sum", with the sum at the end of the
        // line.
        const std::regex row("(\\d+) x (\\d+) (\\d+) (" + d.money + ") (" + d.money + ")$");
        long long total = 0;
        int rows = 0;
        for (const std::string& line : linesOf(d.text)) {
            std::smatch m;
            if (!std::regex_search(line, m, row))
                continue;
            ++rows;
            const long long count = std::stoll(m[3].str());
            // Each sum must equal price times count exactly, counted in units of the last shown
            // decimal.
            EXPECT_EQ(units(m[4].str()) * count, units(m[5].str())) << line;
            total += units(m[5].str());
        }
        EXPECT_EQ(counted(d, "Всего позиций:"), rows) << d.text;
        const long long shownTotal = figure(d, "Итого:");
        EXPECT_EQ(total, shownTotal) << d.text;

        long long vat = 0;
        std::smatch m;
        const std::string text = d.text;
        // The VAT rate is read in thousandths of a percent, so VAT is total times rate divided by
        // 100000, rounded: a total of 10000 units at 18.5% gives 10000*18500/100000 = 1850.
        // Without a VAT line the text must say "Без НДС", and VAT stays 0.
        if (std::regex_search(text, m, std::regex("НДС ([\\d.]+)%: (" + d.money + ")\\n"))) {
            vat = units(m[2].str());
            EXPECT_EQ(roundedQuotient(shownTotal * thousandths(m[1].str()), 100000), vat) << m[0].str();
        } else {
            EXPECT_NE(std::string::npos, text.find("Без НДС")) << text;
        }
        const long long all = figure(d, "Всего к оплате:");
        EXPECT_EQ(shownTotal + vat, all);

        // The words state the amount beside them, fraction and its unit included.
        const size_t from = text.find("Сумма прописью: ");
        const size_t to = text.find("Руководитель");
        ASSERT_NE(std::string::npos, from) << text;
        ASSERT_NE(std::string::npos, to) << text;
        // The words run from their caption up to "Руководитель". Runs of whitespace are collapsed
        // because pdftotext breaks the long text across lines.
        const size_t start = from + std::string("Сумма прописью: ").size();
        const std::string words =
            std::regex_replace(trimmed(text.substr(start, to - start)), std::regex("\\s+"), " ");
        // The amount due is split into whole units and a zero-padded fraction: 5727094 with 2
        // decimals gives "57270.94", and a fraction of 5 becomes "05".
        const long long scale = pow10(d.decimals);
        std::string plain = std::to_string(std::llabs(all) / scale);
        if (d.decimals > 0) {
            std::string fraction = std::to_string(std::llabs(all) % scale);
            plain += "." + std::string(static_cast<size_t>(d.decimals) - fraction.size(), '0') + fraction;
            EXPECT_TRUE(std::regex_search(words, m, std::regex(" (\\d+) \\S+$"))) << words;
            EXPECT_EQ(fraction.insert(0, static_cast<size_t>(d.decimals) - fraction.size(), '0'), m[1].str())
                << words;
        }
        // The words must equal what _MONEYBYWORD_RUS returns for the plain amount when evaluated
        // for the same file.
        EXPECT_EQ(eval(file, "_MONEYBYWORD_RUS(" + plain + ")"), words);
    }

    // A material list: rows "... unit quantity price sum", then the total.
    static void checkMaterials(const Document& d) {
        SCOPED_TRACE(d.name);
        // A material row has a unit that does not start with a digit or minus, a quantity with up
        // to three decimals, then the price and the sum.
        const std::regex row("(?:^|\\s)[^\\d\\s-]\\S* (\\d+(?:\\.\\d{1,3})?) (" + d.money + ") (" + d.money +
                             ")$");
        long long total = 0;
        int rows = 0;
        for (const std::string& line : linesOf(d.text)) {
            std::smatch m;
            if (!std::regex_search(line, m, row))
                continue;
            ++rows;
            // Each sum is price times quantity, rounded half away from zero: a price of 1000 units
            // and a quantity of "2.345" give 1000*2345/1000 = 2345.
            EXPECT_EQ(roundedQuotient(units(m[2].str()) * thousandths(m[1].str()), 1000), units(m[3].str()))
                << line;
            total += units(m[3].str());
        }
        EXPECT_EQ(counted(d, "Наименований:"), rows) << d.text;
        EXPECT_EQ(total, figure(d, "Итого по ведомости:")) << d.text;
    }

    // Every template of the kind, printed for `file`, checked by what it shows.
    static void checkAll(const fs::path& file, bool selection) {
        for (const fs::path& reportTemplate : templates(selection)) {
            const Document d = print(file, reportTemplate);
            // A template is checked according to which total caption it prints. One that shows
            // "Сумма" without either caption fails, so no money is printed unchecked.
            if (d.text.find("Всего к оплате:") != std::string::npos)
                checkOffer(d, file);
            else if (d.text.find("Итого по ведомости:") != std::string::npos)
                checkMaterials(d);
            else
                EXPECT_EQ(std::string::npos, d.text.find("Сумма")) << d.name << " shows money no check reads";
        }
    }

    static fs::path work_;
};

// The work folder is shared by every test of the suite and set in SetUpTestSuite.
fs::path DocumentTotals::work_;

TEST_F(DocumentTotals, DemoOrdersAndSelectionAddUp) {
    for (const auto& entry : fs::directory_iterator(ordersDir()))
        checkAll(entry.path(), false);
    checkAll(work_ / fs::path(KVF_DEMO_SELECTION).filename(), true);
}

// The demo catalog's currencies and some of its articles.
struct DemoCatalog {
    std::vector<int> currencies;
    std::vector<std::string> articles;
};

// Opens the demo catalog directly and collects every currency id and at most the first twelve
// article ids.
DemoCatalog readDemoCatalog() {
    DemoCatalog catalog;
    ScriptedPrompter quiet;
    TDM dm;
    EXPECT_TRUE(dm.OpenDatabase(dm.DB_Catalog, KVF_DEMO_CATALOG_DIR, quiet, 0, false));
    EXPECT_TRUE(dm.OpenCatalogTables(quiet));
    for (dm.T_Currency.First(); !dm.T_Currency.Eof(); dm.T_Currency.Next())
        catalog.currencies.push_back(static_cast<int>(dm.T_Currency.AsInteger("ID")));
    for (dm.T_Catalog.First(); !dm.T_Catalog.Eof() && catalog.articles.size() < 12; dm.T_Catalog.Next())
        catalog.articles.push_back(dm.T_Catalog.AsString("ID"));
    return catalog;
}

// Thirty positions with prices on halves of a cent and thereabouts, many
// pieces each, and material lists with lengths to the millimetre.
void fillAwkwardOrder(TkvfOrder& order, const DemoCatalog& catalog, int currency) {
    order.OrderNo = "ГЕН-" + std::to_string(currency);
    order.Customer = "Проверка сумм";
    order.RegDate = 46000;
    order.CurrencyID = currency;
    // Odd currency ids get VAT on the total. Currency 1 uses 20% and all others 18.5%, so the VAT
    // check also meets a fractional rate.
    order.GetTotalNDS = currency % 2 == 1;
    order.NDSTax = currency == 1 ? 20.0f : 18.5f;
    for (int id : catalog.currencies)
        order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(id, 1.0f));
    // These tails are added to raw prices and cycle by position, giving prices just below, on and
    // above halves of the last shown decimal.
    const long long tails[] = {50, 5050, 9950, 4950, 49, 51, 1, 9999, 5000, 0};
    const float quantities[] = {1, 2.345f, 0.005f, 12, 1.5f, 0.125f, 7, 3.333f};
    for (int i = 0; i < 30; ++i) {
        TkvfConstruction& position = order.AddPosition();
        position.No = (i < 9 ? "00" : "0") + std::to_string(i + 1);
        position.Name = i % 4 == 0
                            ? "Окно трёхстворчатое с фрамугой и длинным наименованием для переноса строк № " +
                                  std::to_string(i + 1)
                            : "Окно " + std::to_string(i + 1);
        // Piece counts run from 1 to 250: i = 7 gives 1 + 259 % 250 = 10.
        position.Number = 1 + (i * 37) % 250;
        position.SetShape({600.0 + 45 * i, 900.0 + 33 * i, 0, 0, 0, 0, 0}, 0);
        position.Cost = Money::FromRaw((i * 7919 % 100000) * 10000LL + tails[i % 10]);
        for (int k = 0; k < 3; ++k) {
            auto item = std::make_unique<TkvfMatListItem>();
            item->ID = catalog.articles[static_cast<size_t>(i + k) % catalog.articles.size()];
            item->Quantity = quantities[(i + k) % 8];
            item->Price = Money::FromRaw((i * 131 + k * 977) % 5000 * 10000LL + tails[(i + k) % 10]);
            item->CatalogPrice = item->Price;
            // MulRound gives each material's cost from its price and fractional quantity, and
            // checkMaterials recomputes that sum from the printed figures.
            item->Cost = item->Price.MulRound(item->Quantity);
            position.LeftFlugel.MatList.push_back(std::move(item));
        }
    }
}

TEST_F(DocumentTotals, GeneratedOrdersAddUpInEveryCurrency) {
    const DemoCatalog catalog = readDemoCatalog();
    ASSERT_FALSE(catalog.currencies.empty());
    ASSERT_FALSE(catalog.articles.empty());
    ScriptedPrompter quiet;
    for (int currency : catalog.currencies) {
        SCOPED_TRACE("currency " + std::to_string(currency));
        TkvfOrder order;
        fillAwkwardOrder(order, catalog, currency);
        const fs::path file = ordersDir() / ("gen" + std::to_string(currency) + ".kfo370");
        ASSERT_TRUE(order.SaveToFile(file.string(), quiet));
        checkAll(file, false);

        // A selection of its positions, with items whose order file is missing
        // or unreadable: those add neither an order number nor materials.
        std::ofstream(ordersDir() / "BROKEN.KFO370") << "no order";
        TkvfOrderSelection selection;
        selection.SelNo = "ВЫБ-ГЕН";
        selection.SelName = "Проверка";
        selection.CurrencyID = currency;
        for (int id : catalog.currencies)
            selection.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(id, 1.0f));
        const auto add = [&](const std::string& orderNo, const std::string& posNo,
                             const std::string& stored) {
            TkvfOrderSelectionItem& item = selection.AddItem();
            item.OrderNo = orderNo;
            item.PosNo = posNo;
            item.OrderFile = stored;
        };
        // One item names a missing file, ten name positions 1, 4 … 28 of the generated order, and
        // one names the file that holds no order.
        add("ПОТЕРЯН", "001", "%\\NOWHERE.KFO370");
        for (int i = 1; i <= 30; i += 3)
            add(order.OrderNo, order.Position(i - 1).No, "%\\" + file.filename().string());
        add("ИСПОРЧЕН", "001", "%\\BROKEN.KFO370");
        const fs::path selectionFile = work_ / ("gen" + std::to_string(currency) + ".kfs370");
        ASSERT_TRUE(selection.SaveToFile(selectionFile.string(), quiet));
        checkAll(selectionFile, true);
        // Only the generated order's number may be listed, since the missing and broken items add
        // no order number.
        EXPECT_EQ(order.OrderNo, eval(selectionFile, "_SEL_ORDERLIST"));
    }
}

} // namespace
} // namespace kvf

#endif
