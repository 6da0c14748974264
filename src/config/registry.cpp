/*
 * Keeps the per-user registry in a .reg-style text file, parsed into an Image of key sections
 * under HKEY_CURRENT_USER. Each read call loads the whole file again. Each write goes through
 * change, which takes the file lock, reloads the file, edits it, and saves it atomically only when
 * the edit reports a change. OpenKey sets current_, which every value call requires. Key and value
 * names are compared with SameText.
 */
#include "config/registry.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/folders.h"
#include "base/text.h"
#include "config/reg_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kvf {

namespace {

const std::string root = "HKEY_CURRENT_USER";

// "\A\\B\" -> "A\B".
std::string normalKey(const std::string& key) {
    // Empty parts are dropped: "\X\\Y\" gives "X\Y". The loop runs to pos == size so that the last
    // part is taken too.
    std::string out;
    size_t pos = 0;
    while (pos <= key.size()) {
        size_t next = key.find('\\', pos);
        if (next == std::string::npos) {
            next = key.size();
        }
        if (next > pos) {
            if (!out.empty()) {
                out += '\\';
            }
            out += key.substr(pos, next - pos);
        }
        pos = next + 1;
    }
    return out;
}

std::string fullPath(const std::string& key) {
    // "X\Y" gives "HKEY_CURRENT_USER\X\Y", and an empty key gives the root alone.
    return key.empty() ? root : root + "\\" + key;
}

// The match must stop at a boundary: "R\AB" is not under "R\A", while "R\A" and "R\A\B" are.
bool underKey(std::string_view path, std::string_view key) {
    if (path.size() < key.size() || !SameText(path.substr(0, key.size()), key)) {
        return false;
    }
    return path.size() == key.size() || path[key.size()] == '\\';
}

// "R\A\B" gives "R\A". A path without a backslash gives an empty string, which ends the ancestor
// loop in section.
std::string parentOf(const std::string& path) {
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

[[noreturn]] void wrongType(const std::string& name) {
    throw KvfError("Неверный тип данных для '" + name + "'");
}

} // namespace

struct Registry::Image {
    std::vector<RegKeySection> sections;

    // A key exists when it has its own section or when any section lies beneath it, so a key known
    // only through a subkey counts.
    bool keyExists(const std::string& path) const {
        return std::any_of(sections.begin(), sections.end(),
                           [&](const RegKeySection& s) { return underKey(s.Path, path); });
    }

    RegKeySection* find(const std::string& path) {
        auto found = std::find_if(sections.begin(), sections.end(),
                                  [&](const RegKeySection& s) { return SameText(s.Path, path); });
        return found == sections.end() ? nullptr : &*found;
    }

    const RegValue* value(const std::string& path, const std::string& name) const {
        for (const RegKeySection& section : sections) {
            if (SameText(section.Path, path)) {
                for (const RegValue& v : section.Values) {
                    if (SameText(v.Name, name)) {
                        return &v;
                    }
                }
            }
        }
        return nullptr;
    }

    // The key's own section, made when missing: placed before its first
    // subkey, or else after the last section of the nearest existing
    // ancestor's subtree, so the file stays in tree order.
    RegKeySection& section(const std::string& path) {
        if (RegKeySection* existing = find(path)) {
            return *existing;
        }
        // For example, with sections [R\A, R\A\X, R\B], adding R\A\Y finds nothing beneath it. Its
        // ancestor R\A ends at R\A\X, so R\A\Y goes before R\B. With no ancestor found, position
        // stays at end and the section is appended.
        auto position = std::find_if(sections.begin(), sections.end(),
                                     [&](const RegKeySection& s) { return underKey(s.Path, path); });
        if (position != sections.end()) {
            return *sections.insert(position, RegKeySection{path, {}});
        }
        for (std::string ancestor = parentOf(path); !ancestor.empty(); ancestor = parentOf(ancestor)) {
            auto last = std::find_if(sections.rbegin(), sections.rend(),
                                     [&](const RegKeySection& s) { return underKey(s.Path, ancestor); });
            if (last != sections.rend()) {
                position = last.base();
                break;
            }
        }
        return *sections.insert(position, RegKeySection{path, {}});
    }
};

Registry::Registry(std::string fileName) : fileName_(std::move(fileName)) {}

Registry::Lock::Lock(Registry& registry) : registry_(registry) {
    // Only the outermost Lock takes the FileLock; nested Locks only count depth.
    if (registry_.lockDepth_ == 0) {
        // The first change of a new user's registry makes its folder, where the lock file lies too.
        const std::filesystem::path folder = std::filesystem::path(registry_.fileName_).parent_path();
        if (!folder.empty()) {
            CreateFolders(folder.string());
        }
        registry_.lock_ = std::make_unique<FileLock>(registry_.fileName_);
    }
    ++registry_.lockDepth_;
}

Registry::Lock::~Lock() {
    if (--registry_.lockDepth_ == 0) {
        registry_.lock_.reset();
    }
}

template <typename Edit> bool Registry::change(Edit edit) {
    // The file is reloaded under the lock, so a change made by another process since the last read
    // is not lost. A no-op edit leaves the file untouched.
    const Lock lock(*this);
    Image image = load();
    const bool changed = edit(image);
    if (changed) {
        save(image);
    }
    return changed;
}

std::string Registry::DefaultFileName() {
    // The order is KORVENA_REGISTRY, then XDG_CONFIG_HOME, then HOME/.config, then a relative
    // ".config". With HOME=/home/u this gives "/home/u/.config/korvena/registry.reg".
    if (const char* path = std::getenv("KORVENA_REGISTRY"); path != nullptr && *path != '\0') {
        return path;
    }
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.config";
    } else {
        base = ".config";
    }
    return base + "/korvena/registry.reg";
}

Registry::Image Registry::load() const {
    std::error_code error;
    // A missing file reads as an empty registry, and the first write creates it. Errors from
    // reading the bytes pass through unwrapped.
    if (!std::filesystem::exists(fileName_, error)) {
        return {};
    }
    const std::string bytes = ReadFileBytes(fileName_);
    try {
        return {ParseRegFile(bytes)};
    } catch (const KvfError& e) {
        throw KvfError("Файл реестра " + fileName_ + " поврежден, " + e.what());
    }
}

void Registry::save(const Image& image) const {
    WriteFileAtomic(fileName_, FormatRegFile(image.sections));
}

void Registry::requireKey() const {
    if (current_.empty()) {
        throw KvfError("Ключ реестра не открыт");
    }
}

bool Registry::OpenKey(const std::string& key, bool canCreate) {
    const std::string normal = normalKey(key);
    const std::string path = fullPath(normal);
    // The first check runs without the lock. The check inside change runs again because another
    // process may make the key in between. No save happens then.
    if (!load().keyExists(path)) {
        if (!canCreate) {
            return false;
        }
        change([&](Image& image) {
            if (image.keyExists(path)) {
                return false;
            }
            image.section(path);
            return true;
        });
    }
    current_ = path;
    return true;
}

bool Registry::KeyExists(const std::string& key) const {
    return load().keyExists(fullPath(normalKey(key)));
}

std::vector<std::string> Registry::GetKeyNames() const {
    requireKey();
    const std::string path = current_;
    std::vector<std::string> names;
    for (const RegKeySection& section : load().sections) {
        // The size check excludes the key itself. Only the first part after the key is taken, so
        // both R\A\X and R\A\X\Y give "X", and it is listed once, in its first spelling and in
        // file order.
        if (section.Path.size() <= path.size() + 1 || !underKey(section.Path, path)) {
            continue;
        }
        std::string rest = section.Path.substr(path.size() + 1);
        std::string name = rest.substr(0, rest.find('\\'));
        bool known =
            std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
        if (!name.empty() && !known) {
            names.push_back(name);
        }
    }
    return names;
}

bool Registry::ValueExists(const std::string& name) const {
    requireKey();
    return load().value(current_, name) != nullptr;
}

std::string Registry::ReadString(const std::string& name) const {
    requireKey();
    const Image image = load();
    const RegValue* value = image.value(current_, name);
    // A missing value reads as an empty string, while a missing integer or date raises.
    if (value == nullptr) {
        return {};
    }
    if (value->Kind == RegString) {
        return value->Text;
    }
    if (value->Kind == RegExpandString) {
        // Trailing NULs are stripped before the bytes are converted with FromAnsi.
        std::string bytes = value->Bytes;
        while (!bytes.empty() && bytes.back() == '\0') {
            bytes.pop_back();
        }
        return FromAnsi(bytes);
    }
    wrongType(name);
}

int Registry::ReadInteger(const std::string& name) const {
    requireKey();
    const Image image = load();
    const RegValue* value = image.value(current_, name);
    if (value == nullptr || value->Kind != RegDword) {
        wrongType(name);
    }
    // The stored 32 bits are read as int, so 0xFFFFFFFF reads as -1, the inverse of WriteInteger.
    return static_cast<int>(value->Dword);
}

double Registry::ReadDate(const std::string& name) const {
    requireKey();
    const Image image = load();
    const RegValue* value = image.value(current_, name);
    if (value == nullptr || value->Kind != RegBinary || value->Bytes.size() != sizeof(double)) {
        wrongType(name);
    }
    unsigned char bytes[sizeof(double)];
    for (size_t i = 0; i < sizeof bytes; ++i) {
        bytes[i] = static_cast<unsigned char>(value->Bytes[i]);
    }
    std::uint64_t bits = 0;
    // The bytes are read little-endian whatever the host's byte order: Bytes[7] becomes the top
    // byte, and the bits are copied into the double unchanged.
    for (size_t i = sizeof bytes; i-- > 0;) {
        bits = (bits << 8) | bytes[i];
    }
    double date;
    std::memcpy(&date, &bits, sizeof date);
    return date;
}

namespace {

void put(std::vector<RegValue>& values, RegValue value) {
    auto found = std::find_if(values.begin(), values.end(),
                              [&](const RegValue& v) { return SameText(v.Name, value.Name); });
    if (found != values.end()) {
        // Replacing an existing value keeps its stored spelling of the name.
        value.Name = found->Name;
        *found = std::move(value);
    } else {
        values.push_back(std::move(value));
    }
}

} // namespace

void Registry::write(RegValue value) {
    requireKey();
    change([&](Image& image) {
        // section() remakes the current key's section if it has disappeared from the file since
        // OpenKey.
        put(image.section(current_).Values, std::move(value));
        return true;
    });
}

void Registry::WriteString(const std::string& name, const std::string& value) {
    RegValue item;
    item.Name = name;
    item.Kind = RegString;
    item.Text = value;
    write(std::move(item));
}

void Registry::WriteInteger(const std::string& name, int value) {
    RegValue item;
    item.Name = name;
    item.Kind = RegDword;
    item.Dword = static_cast<std::uint32_t>(value);
    write(std::move(item));
}

void Registry::WriteDate(const std::string& name, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    RegValue item;
    item.Name = name;
    item.Kind = RegBinary;
    // The least significant byte goes first, mirroring ReadDate.
    for (size_t i = 0; i < sizeof bits; ++i) {
        item.Bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    write(std::move(item));
}

bool Registry::DeleteValue(const std::string& name) {
    requireKey();
    // Returns true only when a value was removed. A missing key or value saves nothing.
    return change([&](Image& image) {
        RegKeySection* section = image.find(current_);
        return section != nullptr &&
               std::erase_if(section->Values, [&](const RegValue& v) { return SameText(v.Name, name); }) > 0;
    });
}

} // namespace kvf
