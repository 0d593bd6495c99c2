/*
 * Runs a loopback server on one background thread while a test drives it from outside. Each turn
 * of Run polls the sockets, then under the shared mutex accepts connections, cuts client input
 * into frames, queues the handler's answers with a due time and sends what is due. Tests change
 * settings, queue pushes and copy out records under the same mutex, and the Wait methods sleep
 * until a turn signals them. Start opens the sockets and names their ports before the thread runs;
 * Stop joins the thread before closing them.
 */
#include "tools/lobby/test_lobby.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "tools/lobby/lobby_pushes.h"

namespace testlobby {

namespace {

constexpr std::uint16_t LOBBY_PORT_NUMBER = 4800;
// The grain of all timing here: pushes, delayed answers and drip bytes do not wake the poll, so
// they can leave about this much late.
constexpr int POLL_MS = 5;
// How long an update connection may stay open without having sent its 8 request bytes.
constexpr int UPDATE_READ_MS = 2000;
constexpr int LONG_UPDATE_BYTES = 2000;
constexpr std::uint8_t NOISE_TYPE = 200;

// Steady clock, so a change of the system time cannot shift due times; only differences between
// two values mean anything.
std::int64_t Now_Ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Port 0 lets the system choose a free port, which getsockname then reads back into bound. Returns
// -1 on failure with nothing left open and bound untouched.
int Bind(int kind, std::uint32_t address, std::uint16_t port, std::uint16_t* bound,
         int backlog = 8) {
    int fd = socket(AF_INET, kind | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    // Lets port 4800 be bound again while connections of an earlier run still linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (kind == SOCK_STREAM && listen(fd, backlog) != 0)) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    if (bound) *bound = ntohs(a.sin_port);
    return fd;
}

// Sends what the socket takes now; the rest stays for the next turn.
bool Send_Some(int fd, Bytes* bytes) {
    while (!bytes->empty()) {
        // MSG_NOSIGNAL makes a vanished peer an error return; without it SIGPIPE would end the
        // process.
        ssize_t n = send(fd, bytes->data(), bytes->size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            bytes->erase(bytes->begin(), bytes->begin() + n);
            continue;
        }
        // A full socket counts as success with bytes left over, so callers must also look at
        // whether bytes is empty.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

// The text line of an error-report datagram (from byte 8 to its first zero,
// at most 300 bytes), tabs and other control bytes escaped, for the log.
std::string Sink_Report_Line(const std::uint8_t* d, ssize_t n) {
    constexpr ssize_t LINE_AT = 8, LINE_ROOM = 300;
    std::string out;
    for (ssize_t i = LINE_AT; i < n && i < LINE_AT + LINE_ROOM && d[i]; ++i) {
        if (d[i] == '\t') {
            out += "\\t";
        } else if (d[i] < 0x20 || d[i] >= 0x7F) {
            // The longest escape is four characters, such as \x1b, plus the closing zero.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", d[i]);
            out += escaped;
        } else {
            out += static_cast<char>(d[i]);
        }
    }
    return out;
}

}  // namespace

StuckListener::~StuckListener() {
    Close();
}

bool StuckListener::Open(std::uint32_t address, std::uint16_t port) {
    Close();
    // A backlog of 0 keeps one connection waiting; the filler takes it, and
    // the system drops the opening packets of every connect after it.
    listenFd_ = Bind(SOCK_STREAM, address, port, &port_, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(port_);
    // This socket stays blocking: the system completes the loopback connect without any accept, so
    // connect returns with the one waiting place taken.
    fillerFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0 || fillerFd_ < 0 ||
        connect(fillerFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        Close();
        return false;
    }
    return true;
}

void StuckListener::Close() {
    for (int* fd : {&fillerFd_, &listenFd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    port_ = 0;
}

bool Loopback_Address(const std::string& dotted, std::uint32_t* address) {
    in_addr a{};
    if (inet_pton(AF_INET, dotted.c_str(), &a) != 1) return false;
    if ((ntohl(a.s_addr) >> 24) != 127) return false;
    *address = a.s_addr;
    return true;
}

// world_ and behaviour_ are declared before handler_ in the class, so both are constructed when
// the handler is given them.
TestLobby::TestLobby() : world_(Default_World()), handler_(world_, behaviour_) {}

TestLobby::~TestLobby() {
    Stop();
}

bool TestLobby::Start(const std::string& address, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Close_All();
        return false;
    };
    if (running_) return fail("already running");
    if (!Loopback_Address(address, &address_))
        return fail("the test lobby listens only on 127.0.0.0/8, not " + address);
    listenFd_ = Bind(SOCK_STREAM, address_, LOBBY_PORT_NUMBER, nullptr);
    if (listenFd_ < 0) return fail("cannot listen at " + address + ":4800");
    updateFd_ = Bind(SOCK_STREAM, address_, 0, &updatePort_);
    reportFd_ = Bind(SOCK_DGRAM, address_, 0, &reportPort_);
    if (updateFd_ < 0 || reportFd_ < 0 || !stuckUpdate_.Open(address_, 0))
        return fail("cannot open the update and report ports");
    {
        // Filled in before the thread starts, so the first answer can already name the ports the
        // system chose.
        std::lock_guard<std::mutex> lock(mutex_);
        behaviour_.updateAddress = address_;
        NameUpdatePort();
        behaviour_.reportAddress = address_;
        behaviour_.reportPort = reportPort_;
    }
    Note("listening at " + address + ":4800, update port " + std::to_string(updatePort_) +
         ", report port " + std::to_string(reportPort_));
    // Stop leaves this true; without the reset, Run would return at once after a restart.
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Does nothing when not running. The records and the log are kept, so they can still be read
// afterwards, and a later Start adds to them. It must not be called from logSink during a turn,
// since the thread would then join itself.
void TestLobby::Stop() {
    if (!running_) return;
    stop_ = true;
    thread_.join();
    running_ = false;
    Close_All();
}

// Takes no lock, so the thread must not be running. Descriptors go back to -1, which makes a
// second call harmless.
void TestLobby::Close_All() {
    for (Client& c : clients_) close(c.fd);
    for (UpdateConnection& u : updates_) close(u.fd);
    clients_.clear();
    updates_.clear();
    stuckUpdate_.Close();
    for (int* fd : {&listenFd_, &updateFd_, &reportFd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void TestLobby::Configure(const std::function<void(World&, Behaviour&)>& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The change runs with the mutex held and the mutex is not recursive, so calling another
    // locking method from inside it would deadlock.
    change(world_, behaviour_);
}

void TestLobby::SetAnswerDelay(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Read when a request is taken; answers already queued keep their due time.
    answerDelay_ = ms;
}

void TestLobby::SetDropAnswers(bool drop) {
    std::lock_guard<std::mutex> lock(mutex_);
    dropAnswers_ = drop;
}

void TestLobby::SetNoiseBeforeAnswers(int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    noise_ = frames;
}

void TestLobby::SetUpdateMode(UpdateMode mode, std::uint8_t flag) {
    std::lock_guard<std::mutex> lock(mutex_);
    updateMode_ = mode;
    updateFlag_ = flag;
    NameUpdatePort();
}

// The stuck listener is open from Start on, so the mode can change while running. A mode set
// before Start names port 0 until Start calls this again.
void TestLobby::NameUpdatePort() {
    behaviour_.updatePort =
        updateMode_ == UpdateMode::NeverAccept ? stuckUpdate_.Port() : updatePort_;
}

void TestLobby::SetDripAfterLogout(int everyMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    dripMs_ = everyMs;
}

int TestLobby::DripBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return dripBytes_;
}

// The pointer leads into the clients_ vector: it is good only under the lock and until a client is
// added or erased. Connections already marked for closing are passed over.
TestLobby::Client* TestLobby::Newest() {
    for (auto it = clients_.rbegin(); it != clients_.rend(); ++it)
        if (!it->close) return &*it;
    return nullptr;
}

void TestLobby::Push(const Bytes& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a connection the bytes are dropped silently. The entry is not marked as repeat, so a
    // later request does not remove it.
    if (Client* c = Newest()) c->output.push_back({Now_Ms(), bytes, false});
}

void TestLobby::PushChat(std::uint8_t kind, const std::string& sender, const std::string& text) {
    Push(Chat_Frame(kind, sender, text));
}

void TestLobby::PushNotice(std::uint8_t operation, std::int32_t slot, const std::string& text) {
    Push(Notice_Frame(operation, slot, text));
}

void TestLobby::PushFile(const std::string& name, const Bytes& content, int chunkSize,
                         bool reversed) {
    // Each chunk takes the lock anew, so answers or other pushes can land between two chunks.
    for (const Bytes& chunk : File_Frames(name, content, chunkSize, reversed)) Push(chunk);
}

void TestLobby::CloseClient() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only marks the connection; the thread closes it on its next turn, and frames still queued
    // are discarded.
    if (Client* c = Newest()) c->close = true;
}

std::vector<Bytes> TestLobby::Received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<Bytes> TestLobby::ReceivedFrom(const std::string& user) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Bytes> frames;
    // received_ and senders_ run in parallel, one entry each per frame, so both must always grow
    // together.
    for (std::size_t i = 0; i < received_.size(); ++i)
        if (senders_[i] == user) frames.push_back(received_[i]);
    return frames;
}

bool TestLobby::WaitReceived(std::uint8_t type, int timeoutMs, Bytes* frame, int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts from the first frame ever recorded, not from the call: after types 7, 9, 7, asking
    // for type 7 with count 2 returns the third frame at once.
    auto found = [&] {
        int seen = 0;
        for (const Bytes& b : received_)
            if (b[4] == type && ++seen == count) {
                if (frame) *frame = b;
                return true;
            }
        return false;
    };
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), found);
}

int TestLobby::ReceivedCount(std::uint8_t type) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(received_.begin(), received_.end(),
                                          [&](const Bytes& b) { return b[4] == type; }));
}

std::vector<std::string> TestLobby::Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

std::vector<Bytes> TestLobby::Reports() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
}

bool TestLobby::WaitReports(std::size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return reports_.size() >= count; });
}

std::vector<std::int32_t> TestLobby::UpdateVersions() {
    std::lock_guard<std::mutex> lock(mutex_);
    return updateVersions_;
}

bool TestLobby::WaitUpdateRequest(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A request recorded before the call satisfies the wait immediately.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return !updateVersions_.empty(); });
}

int TestLobby::Connections() {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool TestLobby::ClientConnected() {
    std::lock_guard<std::mutex> lock(mutex_);
    return Newest() != nullptr;
}

int TestLobby::PendingFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    const Client* c = Newest();
    // A frame sent in part still counts, since it leaves the queue only with its last byte.
    return c ? static_cast<int>(c->output.size()) : 0;
}

int TestLobby::OpenClients() {
    std::lock_guard<std::mutex> lock(mutex_);
    int open = 0;
    for (const Client& c : clients_)
        if (!c.close) ++open;
    return open;
}

// Called with the lock held.
void TestLobby::Note(const std::string& line) {
    log_.push_back(line);
    // During a turn the lock is held here, so a logSink that calls a locking method such as Log
    // would deadlock.
    if (logSink) logSink(line);
}

void TestLobby::Run() {
    while (!stop_) {
        // The first three places are fixed, as the checks after the poll go by index.
        std::vector<pollfd> fds{
            {listenFd_, POLLIN, 0}, {updateFd_, POLLIN, 0}, {reportFd_, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A dripping client is polled for no input: once it shuts its sending side it would
            // stay readable and make each poll return at once.
            for (const Client& c : clients_)
                fds.push_back({c.fd, static_cast<short>(c.dripping ? 0 : POLLIN), 0});
            for (const UpdateConnection& u : updates_) fds.push_back({u.fd, POLLIN, 0});
        }
        // The lock is released while waiting, so tests can get in between turns.
        poll(fds.data(), fds.size(), POLL_MS);
        std::lock_guard<std::mutex> lock(mutex_);
        if (fds[0].revents & POLLIN) Accept();
        if (fds[1].revents & POLLIN) AcceptUpdate();
        if (fds[2].revents & POLLIN) TakeReport();
        const std::int64_t now = Now_Ms();
        // Accept has already run, so clients_ does not grow during this loop and the references
        // stay valid. Reading comes before flushing so that an answer without delay can leave soon
        // after its request.
        for (Client& c : clients_) {
            if (!c.close && !c.dripping) ReadClient(c);
            if (!c.close) FlushClient(c, now);
            if (!c.close && c.dripping) Drip(c, now);
        }
        for (UpdateConnection& u : updates_) ServeUpdate(u);
        // Descriptors are closed and entries erased only here, after all work on them; the loops
        // above just mark them.
        for (Client& c : clients_)
            if (c.close) {
                close(c.fd);
                Note("connection closed");
            }
        std::erase_if(clients_, [](const Client& c) { return c.close; });
        std::erase_if(updates_, [](const UpdateConnection& u) { return u.fd < 0; });
        // Signalled each turn, changed or not; the waiting predicates check for themselves.
        changed_.notify_all();
    }
}

void TestLobby::Accept() {
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &peerLength,
                     SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    clients_.push_back({fd, {}, {}, {}});
    clients_.back().session.peerAddress = peer.sin_addr.s_addr;
    ++connections_;
    Note("connection " + std::to_string(connections_) + " opened");
}

void TestLobby::ReadClient(Client& c) {
    std::uint8_t buffer[4096];
    bool ended = false;
    for (;;) {
        ssize_t n = recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            c.input.insert(c.input.end(), buffer, buffer + n);
            continue;
        }
        // The end is only noted here, so that the frames already buffered are handled first.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) ended = true;
        break;
    }
    // What a client sent before it closed (a logout, say) is still taken.
    while (c.input.size() >= HEADER && !c.close) {
        // Little-endian and counting the header: bytes 0x2C 0x01 give 44 + 256 = 300.
        const std::size_t length = c.input[5] | c.input[6] << 8;
        // After a bad length the next frame's start cannot be found, so the connection ends. A
        // length of 0 would also remove nothing from the input and loop forever.
        if (length < HEADER || length > HEADER + MAX_FRAME) {
            Note("frame of length " + std::to_string(length) + " refused; closing");
            c.close = true;
            break;
        }
        // An incomplete frame stays in input until a later turn brings the rest.
        if (c.input.size() < length) break;
        Bytes frame(c.input.begin(), c.input.begin() + static_cast<std::ptrdiff_t>(length));
        c.input.erase(c.input.begin(), c.input.begin() + static_cast<std::ptrdiff_t>(length));
        TakeFrame(c, frame);
    }
    // TakeFrame may just have set dripping, so a client that logs out and shuts its side at once
    // still gets the drip.
    if (ended && !c.dripping) c.close = true;
}

void TestLobby::TakeFrame(Client& c, const Bytes& frame) {
    const std::uint8_t type = frame[4];
    const int expected = Expected_Length(type, static_cast<int>(frame.size()));
    const bool marker =
        frame[0] == 0xFF && frame[1] == 0xFF && frame[2] == 0xFF && frame[3] == 0xFF;
    // Recorded before the checks below, so malformed frames are kept too, under the user the
    // session had before this frame was handled.
    received_.push_back(frame);
    senders_.push_back(c.session.user);
    // A negative expected length is refused. Zero means variable length: at least 37 bytes with a
    // closing zero, which is an empty text at byte 36, where RelayChat reads it.
    if (!marker || expected < 0 ||
        (expected == 0 ? frame.size() < 37 || frame.back() != 0
                       : static_cast<int>(frame.size()) != expected)) {
        Note("message " + std::to_string(type) + " of " + std::to_string(frame.size()) +
             " bytes is malformed; no answer");
        return;
    }
    // A new request ends a login status that was being repeated.
    std::erase_if(c.output, [](const Pending& p) { return p.repeat; });
    std::string line;
    std::vector<Bytes> answers = handler_.Answer(c.session, frame, &line);
    // The handler has already run, so what the request did to the session stands; only the reply
    // is withheld.
    if (dropAnswers_ && !answers.empty()) {
        line += "; answer dropped";
        answers.clear();
    }
    Note(line);
    if (type == CHAT_REQUEST_TYPE) RelayChat(c, frame);
    if (type == LOGOUT_TYPE && dripMs_ > 0) {
        c.dripping = true;
        c.nextDrip = Now_Ms();
    }
    if (answers.empty()) return;
    // Noise and answers share one due time, so their order in the queue keeps the noise in front.
    const std::int64_t due = Now_Ms() + answerDelay_;
    for (int i = 0; i < noise_; ++i) {
        ByteWriter nothing;
        nothing.i32(i);
        c.output.push_back({due, Frame(NOISE_TYPE, nothing), false});
    }
    for (const Bytes& a : answers) c.output.push_back({due, a, false});
    const Repeat repeat = handler_.RepeatAnswer();
    // Copies of the last answer follow the first: with everyMs 500 and count 3 they are due 500,
    // 1000 and 1500 ms after it. The next well-formed request removes those still waiting.
    for (int i = 1; i <= repeat.count; ++i)
        c.output.push_back({due + i * repeat.everyMs, answers.back(), true});
}

// One byte at a time, never a whole frame; a client that closed its end
// ends it.
void TestLobby::Drip(Client& c, std::int64_t now) {
    // Waits for the queue to empty, so the logout's answer goes out whole before the first drip
    // byte.
    if (now < c.nextDrip || !c.output.empty()) return;
    Bytes one{0};
    // The client is no longer read, so its going away shows only as a failed send. A full socket,
    // which leaves the byte unsent, ends the drip too.
    if (!Send_Some(c.fd, &one) || !one.empty()) {
        c.close = true;
        return;
    }
    ++dripBytes_;
    // Counted from now, not from the missed time, so a late turn causes no burst.
    c.nextDrip = now + dripMs_;
}

// A chat line goes to the other logged-in users of the sender's channel, a
// whispered one to its addressee alone, as the service passes them on.
void TestLobby::RelayChat(Client& from, const Bytes& frame) {
    if (!from.session.loggedIn) return;
    const bool whisper = frame[11] != 0;
    std::int32_t addressee;
    // Copied out because bytes 32 to 35 of the buffer need not be aligned for an int32.
    std::memcpy(&addressee, frame.data() + 32, sizeof addressee);
    // The frame was checked to end in a NUL.
    const std::string text(reinterpret_cast<const char*>(frame.data() + 36));
    const Bytes relayed = Chat_Frame(whisper ? 1 : 0, from.session.user, text);
    for (Client& to : clients_) {
        // The sender gets no copy, so a whisper to one's own account reaches nobody.
        if (&to == &from || !to.session.loggedIn) continue;
        if (whisper ? to.session.account != addressee : to.session.channel != from.session.channel)
            continue;
        to.output.push_back({Now_Ms(), relayed, false});
    }
}

void TestLobby::FlushClient(Client& c, std::int64_t now) {
    // Strictly first in, first out: a push due at 400 behind an answer due at 1000 leaves at 1000.
    // A partly sent frame stays in front, so frames never mix on the wire.
    while (!c.output.empty() && c.output.front().due <= now) {
        if (!Send_Some(c.fd, &c.output.front().bytes)) {
            c.close = true;
            return;
        }
        if (!c.output.front().bytes.empty()) return;
        c.output.pop_front();
    }
}

void TestLobby::AcceptUpdate() {
    int fd = accept4(updateFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    updates_.push_back({fd, {}, Now_Ms(), false});
    Note("update connection opened");
}

void TestLobby::ServeUpdate(UpdateConnection& u) {
    std::uint8_t buffer[256];
    ssize_t n = recv(u.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    const bool closed = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    if (n > 0) u.input.insert(u.input.end(), buffer, buffer + n);
    // Eight bytes hold the whole request: type at 0, length at 1, version at 4. Only the first
    // request of a connection is answered.
    if (!u.answered && u.input.size() >= 8) {
        u.answered = true;
        FrameReader r(u.input);
        const std::int32_t version = r.i32(4);
        updateVersions_.push_back(version);
        Note("update request type " + std::to_string(r.u8(0)) + " length " +
             std::to_string(r.u16(1)) + " version " + std::to_string(version));
        ByteWriter w;
        switch (updateMode_) {
            case UpdateMode::Answer:
                w.u8(12).u16(4).u8(updateFlag_);
                break;
            case UpdateMode::Long:
                // One type byte, two length bytes and the flag make 4, so 1996 zeros bring the
                // total to the announced 2000.
                w.u8(12).u16(LONG_UPDATE_BYTES).u8(updateFlag_).zeros(LONG_UPDATE_BYTES - 4);
                break;
            case UpdateMode::Silent:
            case UpdateMode::NeverAccept:
                break;
            case UpdateMode::Close:
                close(u.fd);
                // Marks the entry for Run to erase.
                u.fd = -1;
                return;
        }
        Bytes answer = w.data();
        Send_Some(u.fd, &answer);
    }
    if (closed || (!u.answered && Now_Ms() - u.opened > UPDATE_READ_MS)) {
        close(u.fd);
        u.fd = -1;
    }
}

void TestLobby::TakeReport() {
    std::uint8_t buffer[2048];
    ssize_t n = recv(reportFd_, buffer, sizeof buffer, MSG_DONTWAIT);
    // An empty datagram gives 0, not an error, and is recorded as a report.
    if (n < 0) return;
    reports_.emplace_back(buffer, buffer + n);
    Note("report datagram of " + std::to_string(n) + " bytes: " + Sink_Report_Line(buffer, n));
}

}  // namespace testlobby
