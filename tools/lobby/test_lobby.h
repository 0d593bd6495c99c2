// A lobby service for tests and for trying the game by hand: it listens at
// port 4800 of one loopback address (127.0.0.0/8 only, never elsewhere),
// answers every request from a small world, serves the update exchange and
// an error-report sink on ports of its own at the same address (named in
// answer 161), pushes chat lines, notices, files and hostile frames on
// request, and keeps what it received for asserts. Passwords never reach
// its log. Runs on a thread of its own between Start and Stop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/lobby/lobby_handler.h"
#include "tools/lobby/lobby_wire.h"
#include "tools/lobby/lobby_world.h"
#include "tools/lobby/stuck_listener.h"

namespace testlobby {

// The chat line request, which the lobby passes on to other users.
constexpr std::uint8_t CHAT_REQUEST_TYPE = 7;
constexpr std::uint8_t LOGOUT_TYPE = 9;

enum class UpdateMode {
    // {type 12, length 4, flag}.
    Answer,
    // Takes the request and never answers.
    Silent,
    // Announces 2000 bytes and sends them.
    Long,
    // Closes without an answer.
    Close,
    // Never takes the connection: answer 161 names a port whose listener
    // does not accept.
    NeverAccept,
};

class TestLobby {
  public:
    TestLobby();
    ~TestLobby();
    TestLobby(const TestLobby&) = delete;
    TestLobby& operator=(const TestLobby&) = delete;

    // false, with the reason, for an address outside 127.0.0.0/8 or a port
    // that cannot be had.
    bool Start(const std::string& address, std::string* error = nullptr);
    void Stop();

    // Changes the world or the answers' shape, under the lobby's lock.
    void Configure(const std::function<void(World&, Behaviour&)>& change);
    // Answers leave this many milliseconds after their request came.
    void SetAnswerDelay(int ms);
    // Requests are taken and recorded but never answered.
    void SetDropAnswers(bool drop);
    // Before each answer, this many frames of type 200.
    void SetNoiseBeforeAnswers(int frames);
    void SetUpdateMode(UpdateMode mode, std::uint8_t flag = 0);
    // After a client's logout, one byte every everyMs for as long as the
    // client keeps its end open; 0: none.
    void SetDripAfterLogout(int everyMs);
    // Bytes sent so far by the drip.
    int DripBytes();

    // Sends to the newest connection, after what already waits.
    void Push(const Bytes& bytes);
    void PushChat(std::uint8_t kind, const std::string& sender, const std::string& text);
    void PushNotice(std::uint8_t operation, std::int32_t slot, const std::string& text);
    // The file in chunks of at most chunkSize bytes, last chunk first when
    // reversed.
    void PushFile(const std::string& name, const Bytes& content, int chunkSize, bool reversed);
    // Closes the newest connection.
    void CloseClient();

    // Every well-formed frame received, in order.
    std::vector<Bytes> Received();
    // Those that came from the user logged in on their connection: the
    // order one client sent them in, whatever other clients sent between.
    std::vector<Bytes> ReceivedFrom(const std::string& user);
    // Waits for the count-th frame of the type (1 = the first); false when
    // none came within timeoutMs.
    bool WaitReceived(std::uint8_t type, int timeoutMs, Bytes* frame = nullptr, int count = 1);
    int ReceivedCount(std::uint8_t type);
    std::vector<std::string> Log();
    // Datagrams the report sink took, and the versions the update server was
    // sent.
    std::vector<Bytes> Reports();
    // Waits until the sink holds count datagrams; false when fewer came
    // within timeoutMs.
    bool WaitReports(std::size_t count, int timeoutMs);
    std::vector<std::int32_t> UpdateVersions();
    bool WaitUpdateRequest(int timeoutMs);
    int Connections();
    bool ClientConnected();
    // Frames still waiting to go to the newest connection (answers sent
    // again and again among them).
    int PendingFrames();
    // Connections the lobby still holds open.
    int OpenClients();

    std::uint32_t Address() const { return address_; }
    std::uint16_t UpdatePort() const { return updatePort_; }
    std::uint16_t ReportPort() const { return reportPort_; }
    // Each log line as it is written (the program prints them); set before
    // Start.
    std::function<void(const std::string&)> logSink;

  private:
    struct Pending {
        std::int64_t due;
        Bytes bytes;
        bool repeat;
    };
    struct Client {
        int fd;
        Session session;
        Bytes input;
        std::deque<Pending> output;
        bool close = false;
        // Logged out with the drip on: its closed sending side is no reason
        // to close, and it is read no more.
        bool dripping = false;
        std::int64_t nextDrip = 0;
    };
    struct UpdateConnection {
        int fd;
        Bytes input;
        std::int64_t opened;
        bool answered = false;
    };

    void Run();
    void Accept();
    void ReadClient(Client& c);
    void TakeFrame(Client& c, const Bytes& frame);
    void FlushClient(Client& c, std::int64_t now);
    void RelayChat(Client& from, const Bytes& frame);
    void AcceptUpdate();
    void ServeUpdate(UpdateConnection& u);
    void TakeReport();
    void Drip(Client& c, std::int64_t now);
    // Under the lock: the update port answer 161 names for the mode.
    void NameUpdatePort();
    void Note(const std::string& line);
    Client* Newest();
    void Close_All();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    bool running_ = false;

    World world_;
    Behaviour behaviour_;
    Handler handler_;
    int answerDelay_ = 0;
    bool dropAnswers_ = false;
    int noise_ = 0;
    UpdateMode updateMode_ = UpdateMode::Answer;
    std::uint8_t updateFlag_ = 0;
    int dripMs_ = 0;
    int dripBytes_ = 0;
    StuckListener stuckUpdate_;

    std::uint32_t address_ = 0;
    std::uint16_t updatePort_ = 0;
    std::uint16_t reportPort_ = 0;
    int listenFd_ = -1;
    int updateFd_ = -1;
    int reportFd_ = -1;
    std::vector<Client> clients_;
    std::vector<UpdateConnection> updates_;
    int connections_ = 0;

    std::vector<Bytes> received_;
    std::vector<std::string> senders_;  // the user of each received frame's connection
    std::vector<std::string> log_;
    std::vector<Bytes> reports_;
    std::vector<std::int32_t> updateVersions_;
};

// The dotted address in network byte order; false when it is not IPv4 or
// not in 127.0.0.0/8.
bool Loopback_Address(const std::string& dotted, std::uint32_t* address);

}  // namespace testlobby
