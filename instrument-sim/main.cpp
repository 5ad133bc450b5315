// zenta-instrument: the installation tester on a pseudo-terminal. It answers the command lines
// of either protocol dialect from files on disk, keeps uploads in a folder, paces what it sends
// at the line's baud rate, can misbehave on purpose, and logs every line it receives. It listens
// while it sends or pauses: "XML:ABORT" drops the rest of a reply and what was asked before it,
// and SIGTERM or SIGINT end it whatever it is doing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/CodePage.h"
#include "platform/win/SerialDeviceMap.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

const char* kUsage =
    "usage: zenta-instrument [options]\n"
    "  --dialect plain|xml        protocol dialect (default xml)\n"
    "  --code-page N              encoding of the replies: 65001 (UTF-8, as the files are; default\n"
    "                             of the XML dialect), 1252 (default of the plain dialect), 28591\n"
    "                             or 20127; the files are read as UTF-8\n"
    "  --order-no T  --type T  --maker T  --serial T  --firmware T  --xml-version T\n"
    "                             the identity it reports\n"
    "  --data FILE                data set sent on a data-set read\n"
    "  --translation FILE         translation file (default: a small one of its own)\n"
    "  --sequences FILE           sequences\n"
    "  --uploads DIR              folder for received databases, sequences and list 24\n"
    "  --list-max N               maximum items of selection list 24 (default 50)\n"
    "  --list-item 'NO NAME'      an item already in list 24 (repeatable)\n"
    "  --baud N                   line rate for pacing (default 115200)\n"
    "  --log FILE                 log of the lines received and the replies sent\n"
    "  --register COMn            enter the pseudo-terminal as COMn in the serial device map\n"
    "  --driver-name NAME         driver name for --register (default VirtualSerial0)\n"
    "  --set-reply TEXT           answer to the set-database command (default READY; 402 refuses)\n"
    "  --final-answer TEXT        answer after a database upload (default 0; 'none' for none)\n"
    "  --fault KIND               silence | reply200 | error-code | garbled | truncated | gap | late |\n"
    "                             hangup | stall\n"
    "  --fault-on PREFIX          commands the fault applies to (default: the data-set read); during\n"
    "                             an upload, the upload lines: silence stops answering, hangup hangs\n"
    "                             up, stall stops reading the line for the gap\n"
    "  --fault-times N            how many matching commands misbehave (default: all)\n"
    "  --gap-ms N                 the pause of gap (inside the reply), late (before it) and stall\n"
    "                             (default 3000)\n"
    "XML:ABORT, also while a reply is sent or held back, drops the rest of that reply and every\n"
    "command received before the abort, and is answered at once.\n";

// Served when no translation file is named: one text of the German culture.
const char kBuiltInTranslation[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<sl:LANGUAGES xmlns:sl=\"urn:keldrix:languages\"><sl:MoFile Culture=\"de-DE\"><sl:TRANSLATIONS>"
    "<sl:T Key=\"TS_SOCKET\">Steckdose</sl:T></sl:TRANSLATIONS></sl:MoFile></sl:LANGUAGES>\n";

struct Options {
    bool xml = true;
    std::string orderNo = "T841A", type = "ZENTA 100", maker = "KELDRIX", serial = "SN0001",
                firmware = "1.0.0", xmlVersion = "1.0";
    std::string dataFile, translationFile, sequencesFile, uploads, logFile, registerAs;
    std::string driverName = "VirtualSerial0";
    int listMax = 50;
    std::vector<std::string> listItems;
    long baud = 115200;
    std::string fault, faultOn;
    long faultTimes = -1;
    long gapMs = 3000;
    unsigned codePage = 0;  // 0: the dialect's own
    std::string setReply = "READY", finalAnswer = "0";
};

// An instrument may send its texts in UTF-8 or in an 8-bit code page, in either dialect. A file
// that is no UTF-8 is taken to be 8-bit text already and goes out unchanged; a byte-order mark has
// no place in 8-bit text.
std::string ToWire(const std::string& utf8, unsigned codePage) {
    if (codePage == CP_UTF8) return utf8;
    bool ascii = true;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return utf8;
    if (codepage::FirstBadUtf8(utf8) != std::string::npos) return utf8;
    std::u16string text = codepage::Utf8ToUtf16(utf8);
    for (size_t at = text.find(u'\xFEFF'); at != std::u16string::npos; at = text.find(u'\xFEFF', at)) text.erase(at, 1);
    return codepage::FromUtf16(text, codePage);
}

class Simulator {
public:
    Simulator(const Options& o, int master) : o_(o), fd_(master), list_(o.listItems) {
        if (!o_.logFile.empty()) log_.open(o_.logFile, std::ios::app);
        if (o_.faultOn.empty()) o_.faultOn = o_.xml ? "DATABASEXML:GET:DATA" : "XML:GET:ALL";
        if (o_.codePage == 0) o_.codePage = o_.xml ? CP_UTF8 : CP_WINDOWS_1252;
    }

    int Run();

private:
    void Log(const std::string& line) {
        if (log_) log_ << line << '\n' << std::flush;
    }
    static std::string Printable(const std::string& s, size_t max = 200) {
        std::string out;
        for (size_t i = 0; i < s.size() && i < max; ++i) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c < 32) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
        if (s.size() > max) out += "...";
        return out;
    }
    static bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
    std::string ReadFileText(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // A file rewritten over its old data is written out to disk when it closes (ext4 does so to
    // keep replacements safe), which holds the answer back for as long as the disk is busy: the
    // driver then takes the answer for lost and sends the command again.
    bool SaveUpload(const std::string& name, const std::string& text, bool append = false) {
        if (o_.uploads.empty()) return false;
        std::ofstream out(o_.uploads + "/" + name, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        out << text;
        return static_cast<bool>(out);
    }
    // The list file grows by the new item alone once it holds the list.
    void SaveListItem(const std::string& item) {
        if (listSaved_) {
            listSaved_ = SaveUpload("list24.txt", item + "\n", true);
            return;
        }
        std::string all;
        for (const std::string& i : list_) all += i + "\n";
        listSaved_ = SaveUpload("list24.txt", all);
    }

    std::string Envelope(const std::string& data, int error = 0) const {
        return "<reply><ERROR>" + std::to_string(error) + "</ERROR><DATA><![CDATA[" + data + "]]></DATA></reply>\n";
    }
    // A value reply: "0;value" in the plain dialect, an envelope in the XML dialect.
    std::string Value(const std::string& v, bool statusInXml = false) const {
        if (!o_.xml) return "0;" + v + "\n";
        return Envelope(statusInXml ? "0;" + v : v);
    }
    std::string Answer(const std::string& command);
    std::string Faulty(const std::string& reply, bool& hangUp);

    // How a send or a pause ended: done, cut off by "XML:ABORT", or the line or the program ends.
    enum class EOutcome { Done, Aborted, Ended };
    // Waits for the line up to `ms` and takes what arrives; `writable` also ends the wait when the
    // line takes bytes again. Ended when the program is told to stop.
    EOutcome Listen(int ms, bool writable);
    // Listens until the moment given; Aborted as soon as "XML:ABORT" has come.
    EOutcome ListenUntil(const struct timespec& due);
    EOutcome Pause(long ms);
    // Sends at the line rate (a byte takes 10 bit times), listening all the while.
    EOutcome Send(const std::string& bytes);
    // The commands received before the abort are dropped with the reply being sent.
    void DropBeforeAbort();
    bool AbortWaiting() const;
    bool SendFor(const std::string& command, std::string reply);
    void EndUpload();
    // A fault on an upload line; false when the line is gone.
    bool UploadLineFault(const std::string& line);
    // Whether this command (or upload line) is one that misbehaves now; counts it.
    bool FaultApplies(const std::string& command);

    Options o_;
    int fd_;
    std::ofstream log_;
    std::vector<std::string> list_;
    // list24.txt holds list_ (before the item being added).
    bool listSaved_ = false;
    long faultsLeft_ = 0;
    // The upload's lines are taken but the instrument answers no more.
    bool uploadMuted_ = false;
    // Upload in progress: "database" or "sequences", with its lines.
    std::string upload_;
    std::string uploadText_;
    std::string uploadRoot_;
    struct timespec lastLine_ {};
    // What has come on the line and is not yet handled.
    std::string pending_;
    // The line failed or hung up: nothing more is sent or read.
    bool lineGone_ = false;
};

namespace {

struct timespec Now() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

struct timespec After(struct timespec t, double seconds) {
    t.tv_sec += static_cast<time_t>(seconds);
    t.tv_nsec += static_cast<long>((seconds - double(static_cast<time_t>(seconds))) * 1e9);
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

// Whole milliseconds from now to the moment, at least 0.
long MsUntil(const struct timespec& due) {
    const struct timespec now = Now();
    const double ms = double(due.tv_sec - now.tv_sec) * 1e3 + double(due.tv_nsec - now.tv_nsec) / 1e6;
    return ms <= 0 ? 0 : static_cast<long>(ms + 0.999);
}

// A slice short enough that a stop or an abort is seen at once.
constexpr int kListenSliceMs = 20;

}  // namespace

Simulator::EOutcome Simulator::Listen(int ms, bool writable) {
    if (g_stop) return EOutcome::Ended;
    pollfd p{fd_, static_cast<short>(POLLIN | (writable ? POLLOUT : 0)), 0};
    int r = ::poll(&p, 1, ms);
    if (g_stop) return EOutcome::Ended;
    if (r <= 0) return EOutcome::Done;
    if (p.revents & POLLIN) {
        char buf[4096];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) pending_.append(buf, static_cast<size_t>(n));
    }
    return EOutcome::Done;
}

bool Simulator::AbortWaiting() const {
    for (size_t at = pending_.find("XML:ABORT\n"); at != std::string::npos; at = pending_.find("XML:ABORT\n", at + 1))
        if (at == 0 || pending_[at - 1] == '\n') return true;
    return false;
}

void Simulator::DropBeforeAbort() {
    size_t at = 0;
    while (at < pending_.size() && pending_.compare(at, 10, "XML:ABORT\n") != 0) {
        const size_t nl = pending_.find('\n', at);
        Log("DROPPED " + Printable(pending_.substr(at, nl - at)));
        at = nl + 1;
    }
    pending_.erase(0, at);
}

Simulator::EOutcome Simulator::ListenUntil(const struct timespec& due) {
    for (;;) {
        if (AbortWaiting()) return EOutcome::Aborted;
        const long left = MsUntil(due);
        if (left == 0) return EOutcome::Done;
        if (Listen(static_cast<int>(std::min<long>(left, kListenSliceMs)), false) == EOutcome::Ended)
            return EOutcome::Ended;
    }
}

Simulator::EOutcome Simulator::Pause(long ms) { return ListenUntil(After(Now(), double(ms) / 1000.0)); }

Simulator::EOutcome Simulator::Send(const std::string& bytes) {
    const struct timespec start = Now();
    const double bytesPerSecond = double(o_.baud) / 10.0;
    size_t chunk = static_cast<size_t>(bytesPerSecond / 1000.0);  // about a millisecond of line time
    if (chunk < 1) chunk = 1;
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (AbortWaiting()) {
            Log("ABORTED after " + std::to_string(sent) + " of " + std::to_string(bytes.size()) + " bytes");
            return EOutcome::Aborted;
        }
        size_t n = std::min(chunk, bytes.size() - sent);
        ssize_t w = ::write(fd_, bytes.data() + sent, n);
        if (w < 0) {
            // A full line: wait until it takes bytes again, and hear what comes meanwhile.
            if (errno == EINTR || errno == EAGAIN) {
                if (Listen(kListenSliceMs, true) == EOutcome::Ended) return EOutcome::Ended;
                continue;
            }
            lineGone_ = true;
            return EOutcome::Ended;
        }
        sent += static_cast<size_t>(w);
        // The moment the line has carried these bytes.
        const EOutcome paced = ListenUntil(After(start, double(sent) / bytesPerSecond));
        if (paced == EOutcome::Ended) return paced;
    }
    return EOutcome::Done;
}

std::string Simulator::Answer(const std::string& c) {
    const bool x = o_.xml;
    // The order-number probe of the other dialect is unknown to this one.
    if (c == "IDN:GET:ORDERNO" || c == "IDNXML:GET:ORDERNO") {
        if ((c == "IDNXML:GET:ORDERNO") != x) return "200\n";
        return Value(o_.orderNo);
    }
    const std::string idn = x ? "IDNXML:GET:" : "IDN:GET:";
    if (c == idn + "TYPE") return Value(o_.type);
    if (c == idn + "MANUFACTURER") return Value(o_.maker);
    if (c == idn + "SERIALNO") return Value(o_.serial);
    if (c == idn + "FIRMWARE") return Value(o_.firmware);
    if (c == "IDN:GET:XML") return Value(o_.xmlVersion, true);
    if (c == (x ? "DATABASEXML:GET:DATA" : "XML:GET:ALL")) {
        std::string data = ReadFileText(o_.dataFile);
        return x ? Envelope(data) : "0\n" + data + "0";
    }
    if (c == (x ? "DATABASEXML:GET:TRANSLATIONFILE" : "DATABASE:GET:TRANSLATIONFILE")) {
        std::string t = o_.translationFile.empty() ? kBuiltInTranslation : ReadFileText(o_.translationFile);
        return x ? Envelope(t) : t + "0";
    }
    if (c == (x ? "DATABASEXML:GET:SEQUENCES" : "XML:GET:SEQUENCES")) {
        std::string s = ReadFileText(o_.sequencesFile);
        return x ? Envelope(s) : s;
    }
    if (c == (x ? "DATABASE:SET:DATA" : "XML:SET:DATABASE")) {
        upload_ = "database";
        uploadText_.clear();
        uploadRoot_.clear();
        uploadMuted_ = false;
        // A refusal starts no upload.
        if (o_.setReply.find("402") != std::string::npos) upload_.clear();
        return x ? Envelope(o_.setReply) : o_.setReply + "\n";
    }
    if (c == "DATABASEXML:SET:SEQUENCES") {
        upload_ = "sequences";
        uploadText_.clear();
        uploadRoot_.clear();
        uploadMuted_ = false;
        return x ? Envelope("READY") : "READY\n";
    }
    if (c == "XML:ABORT") {
        upload_.clear();
        return x ? Envelope("") : "0\n";
    }
    if (c == "SLL:GET:EDITABLE 24") return "0;1\n";
    if (c == "SLL:LIST:CLEAR 24") {
        list_.clear();
        listSaved_ = SaveUpload("list24.txt", "");
        return "0;\n";
    }
    if (StartsWith(c, "SLL:LIST:CONTAINS 24 ")) {
        std::string item = c.substr(21);
        for (const std::string& i : list_)
            if (i == item) return "0;1\n";
        return "0;0\n";
    }
    if (c == "SLL:ITEMS:COUNT 24") return "0;" + std::to_string(list_.size()) + "\n";
    if (c == "SLL:LIST:MAXITEMS 24") return "0;" + std::to_string(o_.listMax) + "\n";
    if (StartsWith(c, "SLL:ITEMS:ADD 24 ")) {
        if (static_cast<int>(list_.size()) >= o_.listMax) return "1;FULL\n";
        list_.push_back(c.substr(17));
        SaveListItem(list_.back());
        return "0;\n";
    }
    return "200\n";
}

std::string Simulator::Faulty(const std::string& reply, bool& hangUp) {
    const std::string& f = o_.fault;
    if (f == "silence") return "";
    if (f == "reply200") return "200\n" + reply;
    if (f == "error-code") {
        if (o_.xml) {
            std::string r = reply;
            size_t p = r.find("<ERROR>0</ERROR>");
            if (p != std::string::npos) r.replace(p, 16, "<ERROR>5</ERROR>");
            return r;
        }
        size_t cut = reply.find_first_of(";\n");
        std::string r = "5";
        if (cut != std::string::npos) r += reply.substr(cut);
        return r;
    }
    if (f == "garbled") {
        std::string r = reply;
        size_t p = r.find("</ERROR>");
        if (p != std::string::npos) r.replace(p, 8, "</ERR");  // the envelope no longer parses
        // Noise in the middle, away from the envelope's own tags.
        for (size_t i = 40; i + 40 < r.size(); i += 61) r[i] = static_cast<char>(0xFF);
        return r;
    }
    if (f == "truncated") return reply.substr(0, reply.size() / 2);
    if (f == "hangup") {
        hangUp = true;
        return reply.substr(0, reply.size() / 2);
    }
    return reply;  // "gap" and "late" are done while sending
}

bool Simulator::FaultApplies(const std::string& command) {
    bool faulty = !o_.fault.empty() && StartsWith(command, o_.faultOn) && faultsLeft_ != 0;
    if (faulty && faultsLeft_ > 0) --faultsLeft_;
    return faulty;
}

bool Simulator::UploadLineFault(const std::string& line) {
    if (!FaultApplies(line)) return true;
    Log("FAULT " + o_.fault + " on upload line " + Printable(line, 40));
    if (o_.fault == "hangup") {
        Log("HANGUP");
        return false;
    }
    if (o_.fault == "silence") uploadMuted_ = true;
    // A stalled instrument reads nothing meanwhile, but it still hears that it is to stop.
    if (o_.fault == "stall") {
        const struct timespec due = After(Now(), double(o_.gapMs) / 1000.0);
        while (!g_stop && MsUntil(due) > 0) {
            const long left = std::min<long>(MsUntil(due), kListenSliceMs);
            usleep(static_cast<useconds_t>(left) * 1000);
        }
    }
    return !g_stop;
}

bool Simulator::SendFor(const std::string& command, std::string reply) {
    reply = ToWire(reply, o_.codePage);
    bool faulty = FaultApplies(command);
    bool hangUp = false;
    if (faulty) {
        reply = Faulty(reply, hangUp);
        Log("FAULT " + o_.fault + " on " + command);
    }
    EOutcome outcome = EOutcome::Done;
    if (faulty && o_.fault == "late") outcome = Pause(o_.gapMs);
    if (outcome == EOutcome::Done && faulty && o_.fault == "gap") {
        std::string first = reply.substr(0, reply.size() / 2);
        outcome = Send(first);
        if (outcome == EOutcome::Done) outcome = Pause(o_.gapMs);
        if (outcome == EOutcome::Done) outcome = Send(reply.substr(first.size()));
    } else if (outcome == EOutcome::Done && !reply.empty()) {
        outcome = Send(reply);
    }
    if (outcome == EOutcome::Aborted) {
        DropBeforeAbort();
        return true;
    }
    if (outcome == EOutcome::Ended) return false;
    Log("TX " + std::to_string(reply.size()) + " " + Printable(reply, 80));
    if (hangUp) {
        Log("HANGUP");
        return false;
    }
    return true;
}

void Simulator::EndUpload() {
    if (upload_.empty()) return;
    const std::string kind = upload_;
    upload_.clear();
    SaveUpload(kind == "database" ? "database.xml" : "sequences.xml", uploadText_);
    Log("UPLOAD " + kind + " " + std::to_string(uploadText_.size()));
    // The instrument confirms a database; sequences get no final answer.
    if (kind == "database" && !uploadMuted_ && o_.finalAnswer != "none") {
        if (Send(o_.xml ? Envelope(o_.finalAnswer) : o_.finalAnswer + "\n") == EOutcome::Aborted) DropBeforeAbort();
    }
}

int Simulator::Run() {
    faultsLeft_ = o_.faultTimes;
    while (!g_stop && !lineGone_) {
        size_t nl;
        while ((nl = pending_.find('\n')) != std::string::npos) {
            std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            Log("RX " + Printable(line));
            if (!upload_.empty() && line != "XML:ABORT") {
                if (!UploadLineFault(line)) return 0;
                uploadText_ += line + "\n";
                clock_gettime(CLOCK_MONOTONIC, &lastLine_);
                // A document ends with the line that closes its first element.
                if (uploadRoot_.empty() && line.size() > 1 && line[0] == '<' && line[1] != '?') {
                    uploadRoot_ = line.substr(1, line.find_first_of(" />") - 1);
                }
                bool closesRoot = !uploadRoot_.empty() && line == "</" + uploadRoot_ + ">";
                if (closesRoot || (upload_ == "sequences" && line.find("</KELDRIX>") != std::string::npos)) EndUpload();
                continue;
            }
            if (!SendFor(line, Answer(line))) return 0;
            if (g_stop) return 0;
        }
        const size_t before = pending_.size();
        if (Listen(upload_.empty() ? 200 : 50, false) == EOutcome::Ended) break;
        if (pending_.size() == before) {
            // An upload without its closing line ends when its lines stop coming.
            if (!upload_.empty() && !uploadText_.empty()) {
                struct timespec now = Now();
                double idle = double(now.tv_sec - lastLine_.tv_sec) + double(now.tv_nsec - lastLine_.tv_nsec) / 1e9;
                // Longer than the second the driver waits after a line it could not send.
                if (idle > 2.5) EndUpload();
            }
        }
    }
    return 0;
}

bool Take(int& i, int argc, char** argv, std::string& out) {
    if (i + 1 >= argc) return false;
    out = argv[++i];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        bool ok = true;
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--dialect") {
            ok = Take(i, argc, argv, v) && (v == "plain" || v == "xml");
            o.xml = v == "xml";
        } else if (a == "--code-page") {
            ok = Take(i, argc, argv, v) && (v == "1252" || v == "28591" || v == "20127" || v == "65001");
            if (ok) o.codePage = static_cast<unsigned>(std::stoul(v));
        } else if (a == "--order-no") ok = Take(i, argc, argv, o.orderNo);
        else if (a == "--type") ok = Take(i, argc, argv, o.type);
        else if (a == "--maker") ok = Take(i, argc, argv, o.maker);
        else if (a == "--serial") ok = Take(i, argc, argv, o.serial);
        else if (a == "--firmware") ok = Take(i, argc, argv, o.firmware);
        else if (a == "--xml-version") ok = Take(i, argc, argv, o.xmlVersion);
        else if (a == "--data") ok = Take(i, argc, argv, o.dataFile);
        else if (a == "--translation") ok = Take(i, argc, argv, o.translationFile);
        else if (a == "--sequences") ok = Take(i, argc, argv, o.sequencesFile);
        else if (a == "--set-reply") ok = Take(i, argc, argv, o.setReply);
        else if (a == "--final-answer") ok = Take(i, argc, argv, o.finalAnswer);
        else if (a == "--uploads") ok = Take(i, argc, argv, o.uploads);
        else if (a == "--log") ok = Take(i, argc, argv, o.logFile);
        else if (a == "--register") ok = Take(i, argc, argv, o.registerAs);
        else if (a == "--driver-name") ok = Take(i, argc, argv, o.driverName);
        else if (a == "--fault") {
            ok = Take(i, argc, argv, o.fault) &&
                 (o.fault == "silence" || o.fault == "reply200" || o.fault == "error-code" || o.fault == "garbled" ||
                  o.fault == "truncated" || o.fault == "gap" || o.fault == "late" || o.fault == "hangup" ||
                  o.fault == "stall");
        } else if (a == "--fault-on") ok = Take(i, argc, argv, o.faultOn);
        else if (a == "--list-item") {
            ok = Take(i, argc, argv, v);
            o.listItems.push_back(v);
        } else if (a == "--list-max" || a == "--baud" || a == "--fault-times" || a == "--gap-ms") {
            ok = Take(i, argc, argv, v);
            char* end = nullptr;
            long n = ok ? std::strtol(v.c_str(), &end, 10) : 0;
            ok = ok && end && *end == '\0' && n >= 0;
            if (a == "--list-max") o.listMax = static_cast<int>(n);
            if (a == "--baud") {
                ok = ok && n > 0;
                o.baud = n;
            }
            if (a == "--fault-times") o.faultTimes = n;
            if (a == "--gap-ms") o.gapMs = n;
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "zenta-instrument: bad argument " << a << "\n" << kUsage;
            return 2;
        }
    }

    // A file it is told to serve but cannot read is refused now, not met at the first command.
    for (const std::string* file : {&o.dataFile, &o.translationFile, &o.sequencesFile}) {
        if (file->empty()) continue;
        std::error_code ec;
        std::ifstream probe(*file, std::ios::binary);
        if (!std::filesystem::is_regular_file(*file, ec) || !probe) {
            std::cerr << "zenta-instrument: cannot read " << *file << ": no such file, or not readable\n";
            return 2;
        }
    }

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("zenta-instrument: pseudo-terminal");
        return 1;
    }
    std::string device = ptsname(master);
    // Holding the other end open keeps the line up while the add-in closes and reopens its port;
    // and the line is raw, so nothing echoes or translates bytes before the add-in opens it.
    int keep = ::open(device.c_str(), O_RDWR | O_NOCTTY);
    struct termios tio;
    if (keep >= 0 && tcgetattr(keep, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(keep, TCSANOW, &tio);
    }
    if (!o.registerAs.empty() && !serialmap::RegisterPort(o.registerAs, device, o.driverName)) {
        int error = errno;
        std::string file = serialmap::MappingFile();
        if (file.empty()) file = "the serial device map (no home folder; set ZENTA_SERIAL_MAP)";
        std::fprintf(stderr, "zenta-instrument: cannot write %s: %s\n", file.c_str(), std::strerror(error));
        return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    // The line is never waited on blindly: a full line or a quiet one is polled for, so that a
    // signal or an abort is heard at once.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    std::cout << device << std::endl;
    Simulator sim(o, master);
    int rc = sim.Run();
    if (!o.registerAs.empty()) serialmap::UnregisterPort(o.registerAs);
    ::close(master);
    if (keep >= 0) ::close(keep);
    return rc;
}
