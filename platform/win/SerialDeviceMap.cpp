/*
 * Builds the table of COM ports from the environment, the mapping file and a scan of /dev, and
 * edits the mapping file. The three readers append candidates to one list, and Ports() settles
 * clashes in list order, so an earlier source wins over a later one. No map is kept between calls:
 * every lookup gathers the sources again, so a changed variable, file or plugged device shows up
 * at the next call. Registering and unregistering touch the mapping file alone, so an environment
 * entry for the same COM number still wins over a line registered there.
 */
#include "platform/win/SerialDeviceMap.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/win/CodePage.h"
#include "platform/win/FileReplace.h"
#include "platform/win/SystemInfo.h"

namespace serialmap {
namespace {

// A candidate on its way through Ports(). Number 0 means that a COM number is still to be
// assigned, and an empty driver that a name is still to be made up.
struct Port {
    int number;  // n of COMn
    std::string device;
    std::string driver;
};

// "COM7" (any case) gives 7; 0 for anything else.
int ComNumber(std::string_view name) {
    if (name.size() < 4) return 0;
    for (size_t i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return 0;
    }
    int n = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        // The bound is tested before the next digit is added, so n never passes 1000009 and cannot
        // overflow an int.
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 100000) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Items without "=", with a bad COM name or with an empty device are skipped, and the rest still
// count.
void ReadEnvironment(std::vector<Port>& out) {
    const char* v = std::getenv("ZENTA_SERIAL_PORTS");
    if (!v) return;
    std::stringstream all(v);
    std::string item;
    while (std::getline(all, item, ';')) {
        item = Trim(item);
        size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        Port p{ComNumber(Trim(item.substr(0, eq))), Trim(item.substr(eq + 1)), ""};
        size_t comma = p.device.find(',');
        if (comma != std::string::npos) {
            // The driver has to be taken first, because the next line cuts it off the device:
            // "/dev/pts/4,BthModem0" gives "BthModem0", then "/dev/pts/4".
            p.driver = Trim(p.device.substr(comma + 1));
            p.device = Trim(p.device.substr(0, comma));
        }
        if (p.number > 0 && !p.device.empty()) out.push_back(p);
    }
}

// With no mapping file the stream fails to open and the loop adds nothing. Fields are split at
// blanks, so neither a device nor a driver name can contain one.
void ReadFile(std::vector<Port>& out) {
    std::ifstream in(MappingFile());
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string com, device, driver;
        if (!(words >> com >> device)) continue;
        words >> driver;
        int n = ComNumber(com);
        if (n > 0) out.push_back(Port{n, device, driver});
    }
}

// Devices of one kind in numeric order: "ttyUSB" gives ttyUSB0, ttyUSB1, ...
std::vector<int> DeviceNumbers(const std::string& prefix) {
    std::vector<int> found;
    DIR* d = opendir("/dev");
    if (!d) return found;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // The bare prefix without a number is left out too.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string rest = name.substr(prefix.size());
        if (!std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        // Six digits at most keep atoi within the range of an int.
        if (rest.size() > 6) continue;
        found.push_back(std::atoi(rest.c_str()));
    }
    closedir(d);
    // readdir gives no useful order. Sorting the numbers rather than the names puts ttyUSB2 before
    // ttyUSB10.
    std::sort(found.begin(), found.end());
    return found;
}

// A /dev/ttyS<n> node exists for every possible UART; only those with a UART behind them count.
bool UartExists(int n) {
    std::ifstream type("/sys/class/tty/ttyS" + std::to_string(n) + "/type");
    int t = 0;
    // The driver reports type 0 for a port with no known UART; a type file that cannot be read
    // counts as none.
    return (type >> t) && t != 0;
}

void Scan(std::vector<Port>& out) {
    const char* scan = std::getenv("ZENTA_SERIAL_SCAN");
    if (scan && std::string(scan) == "0") return;
    struct Kind {
        const char* prefix;
        const char* driver;
    };
    for (Kind k : {Kind{"ttyS", "Serial"}, Kind{"ttyUSB", "VCP"}, Kind{"ttyACM", "USBSER"}, Kind{"rfcomm", "BthModem"}}) {
        for (int n : DeviceNumbers(k.prefix)) {
            if (std::string(k.prefix) == "ttyS" && !UartExists(n)) continue;
            // Number 0 leaves the choice to Ports(), which knows the numbers already taken.
            out.push_back(Port{0, "/dev/" + std::string(k.prefix) + std::to_string(n), k.driver + std::to_string(n)});
        }
    }
}

// Entries with a fixed number must come before the scanned ones, or a scanned device could take a
// number the user assigned. With COM1=/dev/pts/3 in the environment, a scanned ttyS0 becomes COM2.
std::vector<Port> Ports() {
    std::vector<Port> wanted;
    ReadEnvironment(wanted);
    ReadFile(wanted);
    Scan(wanted);
    std::vector<Port> ports;
    std::set<int> numbers;
    std::set<std::string> devices;
    int virtualCount = 0;
    for (Port& p : wanted) {
        if (p.number > 0 && numbers.count(p.number)) continue;
        // Paths are compared as text, so two different paths to one device count as two devices.
        if (devices.count(p.device)) continue;
        if (p.number == 0) {
            int n = 1;
            while (numbers.count(n)) ++n;
            p.number = n;
        }
        // The counter moves only for accepted ports without a driver name, so skipped duplicates
        // leave no gaps.
        if (p.driver.empty()) p.driver = "VirtualSerial" + std::to_string(virtualCount++);
        numbers.insert(p.number);
        devices.insert(p.device);
        ports.push_back(p);
    }
    return ports;
}

}  // namespace

std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    for (const Port& p : Ports()) {
        entries.push_back(Entry{codepage::Utf8ToUtf16("\\Device\\" + p.driver),
                                codepage::Utf8ToUtf16("COM" + std::to_string(p.number)), p.device});
    }
    return entries;
}

// The device argument is left unchanged when the result is false.
bool DeviceOf(const std::u16string& comName, std::string& device) {
    int n = ComNumber(codepage::Utf16ToUtf8(comName));
    if (n <= 0) return false;
    for (const Port& p : Ports()) {
        if (p.number == n) {
            device = p.device;
            return true;
        }
    }
    return false;
}

std::string MappingFile() {
    // A variable that is set but empty counts as unset, here and on the next line.
    if (const char* f = std::getenv("ZENTA_SERIAL_MAP"); f && *f) return f;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/zenta/serial-ports";
    // None without a home: a map in the shared temporary folder could be another user's.
    std::string home = win::HomeFolder();
    return home.empty() ? home : home + "/.config/zenta/serial-ports";
}

namespace {

// Drops every line for the given COM number, appends extraLine if there is one, and writes the
// whole text back. Other lines, comments included, are kept in order. A file that does not exist
// yet reads as no lines, which is how the first registration creates it.
bool RewriteWithout(int number, const std::string* extraLine, bool& removed) {
    std::string file = MappingFile();
    std::vector<std::string> lines;
    removed = false;
    if (file.empty()) {
        errno = ENOENT;
        return false;
    }
    {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string com;
            if ((words >> com) && com[0] != '#' && ComNumber(com) == number) {
                removed = true;
                continue;
            }
            lines.push_back(line);
        }
    }
    if (extraLine) lines.push_back(*extraLine);
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    // The error code only keeps this from throwing; if the folder is still missing, the write
    // below reports the failure.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::string text;
    for (const std::string& l : lines) text += l + '\n';
    return win::ReplaceFileContent(file, text) == ERROR_SUCCESS;
}

}  // namespace

bool RegisterPort(const std::string& comName, const std::string& device, const std::string& driverName) {
    int n = ComNumber(comName);
    // A blank or "#" inside a field would make ReadFile split the line wrongly or cut it short.
    if (n <= 0 || device.empty() || device.find_first_of(" \t\n#") != std::string::npos ||
        driverName.find_first_of(" \t\n#") != std::string::npos) {
        errno = EINVAL;
        return false;
    }
    // The name is written in its normal form, so "com07" is stored as "COM7".
    std::string line = "COM" + std::to_string(n) + " " + device + (driverName.empty() ? "" : " " + driverName);
    bool removed = false;
    return RewriteWithout(n, &line, removed);
}

bool UnregisterPort(const std::string& comName) {
    int n = ComNumber(comName);
    bool removed = false;
    if (n <= 0) return false;
    // The call has to stand left of &&, since it is what sets removed.
    return RewriteWithout(n, nullptr, removed) && removed;
}

}  // namespace serialmap
