/*
 * Turns a description of each machine into a child process, waits for them all and reads back what
 * they printed. A Process built here, perhaps changed by Start_When, goes to Run_Together, which
 * sends its output to two files and returns their text once every process is accounted for.
 * Read_Printed splits that text into digests by tick and other lines, and Differing_Ticks compares
 * the digests of several runs. The machines share no memory with the caller; files alone carry the
 * start signal and the output.
 */
#include "tests/app/net_machines.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/app/app_support.h"
#include "tools/demo/demo_net4_map.h"

extern char** environ;

namespace net_machines {

namespace {

constexpr int DIFFERING_SHOWN = 5;

}  // namespace

Process Net4_Machine(const std::string& demoFolder, const std::string& setupFile, u32 ticks, int k,
                     const std::string& startAt, const std::string& ownAddress) {
    Process p;
    p.args = {"--data",     demoFolder,
              "--map",      "NET4.MAP",
              "--ticks",    std::to_string(ticks),
              "--orders",   demoFolder + "/" + DEMO_NET4_ORDERS,
              "--net",      setupFile,
              "--machine",  std::to_string(k),
              "--start-at", startAt};
    p.env = {{"TORV_BACKEND", "headless"}, {"TORV_NET_ADDRESS", ownAddress}};
    return p;
}

void Start_When(Process* p, const std::string& start) {
    const auto at = std::find(p->args.begin(), p->args.end(), "--start-at");
    // Takes out the option together with its value, so the value must follow it directly in the
    // list.
    if (at != p->args.end()) p->args.erase(at, at + 2);
    p->args.insert(p->args.end(), {"--start-when", start});
}

// Meant to be called again and again: it returns quietly while a marker is missing, and once start
// exists it leaves the file alone. With a count of 0 it makes start at once.
void Start_When_All_In(const std::string& start, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        if (!std::filesystem::exists(start + "." + std::to_string(k))) return;
    if (!std::filesystem::exists(start)) std::ofstream(start).put('s');
}

std::vector<u8> Setup_Message(const std::vector<std::string>& knownAddress, u32 stamp, u32 speed,
                              u32 latency) {
    const std::string m = Demo_Net_Setup(knownAddress, stamp, speed, latency);
    return std::vector<u8>(m.begin(), m.end());
}

std::vector<ChildResult> Run_Together(const std::string& program,
                                      const std::vector<Process>& processes,
                                      const std::string& folder, int limitSeconds) {
    return Run_Together(program, processes, folder, limitSeconds, nullptr);
}

std::vector<ChildResult> Run_Together(
    const std::string& program, const std::vector<Process>& processes, const std::string& folder,
    int limitSeconds, const std::function<void(const std::vector<int>& pids)>& watch) {
    return Run_Together(program, processes, folder, limitSeconds, watch, nullptr);
}

std::vector<ChildResult> Run_Together(
    const std::string& program, const std::vector<Process>& processes, const std::string& folder,
    int limitSeconds, const std::function<void(const std::vector<int>& pids)>& watch,
    const std::function<bool(std::size_t k)>& mayStart) {
    const std::string path = app_test::Program(program);
    const auto launch = [&](std::size_t k) -> pid_t {
        // Everything the child needs is made before the fork.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            bool given = false;
            // The comparison includes the equals sign, so a given TORV_NET would not displace an
            // inherited TORV_NET_ADDRESS.
            for (const auto& kv : processes[k].env)
                given =
                    given || std::strncmp(*e, (kv.first + "=").c_str(), kv.first.size() + 1) == 0;
            if (!given) env.emplace_back(*e);
        }
        for (const auto& [key, value] : processes[k].env)
            if (!value.empty()) env.push_back(key + "=" + value);
        std::vector<char*> envp, argv{const_cast<char*>(path.c_str())};
        // envp points into the strings of env, so env must be complete before this loop; a later
        // push_back could move them.
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        for (const std::string& a : processes[k].args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::string out = folder + "/machine" + std::to_string(k) + ".out";
        const std::string err = folder + "/machine" + std::to_string(k) + ".err";
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const pid_t pid = ::fork();
        // The child leaves by _Exit when a step fails, so it neither runs this process's exit
        // handlers nor flushes its copied stdio buffers. Status 90 means the folder could not be
        // entered, 127 that the program could not be executed.
        if (pid == 0) {
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            if (!processes[k].folder.empty() && ::chdir(processes[k].folder.c_str()) != 0)
                std::_Exit(90);
            ::execve(path.c_str(), argv.data(), envp.data());
            std::_Exit(127);
        }
        ::close(outFd);
        ::close(errFd);
        return pid;
    };
    // Processes start in order, each once mayStart lets it; one not started
    // has the id 0.
    std::vector<pid_t> pids(processes.size(), 0);
    std::size_t started = 0;
    std::vector<ChildResult> results(processes.size());
    std::vector<bool> done(processes.size(), false);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    for (std::size_t left = pids.size(); left > 0;) {
        // One pass can start several processes, but it stops at the first that may not start yet,
        // so k + 1 never starts before k.
        while (started < pids.size() && (!mayStart || mayStart(started))) {
            pids[started] = launch(started);
            // A failed fork leaves the id -1. Marking it done keeps that id from waitpid and kill,
            // where it would mean any child or every process that may be signalled.
            if (pids[started] < 0) done[started] = true, --left;
            ++started;
        }
        for (std::size_t k = 0; k < started; ++k) {
            int status = 0;
            // WNOHANG gives 0 while the process still runs. A process already reaped is skipped,
            // as its id may no longer be used.
            if (done[k] || ::waitpid(pids[k], &status, WNOHANG) != pids[k]) continue;
            done[k] = true;
            --left;
            results[k].exited = WIFEXITED(status);
            // Holds the exit code or the signal number; only exited tells an exit code of 9 from a
            // SIGKILL.
            results[k].status = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
        }
        if (left > 0 && watch) watch(std::vector<int>(pids.begin(), pids.end()));
        if (left > 0 && std::chrono::steady_clock::now() > limit) {
            // Killed processes are not counted off here: later passes reap them and record the
            // signal. The loop must use started before it is raised below, since an id of 0 would
            // make kill signal this process's own group.
            for (std::size_t k = 0; k < started; ++k)
                if (!done[k]) ::kill(pids[k], SIGKILL);
            // Those never started end here, as if killed.
            for (std::size_t k = started; k < pids.size(); ++k)
                done[k] = true, --left, results[k].status = SIGKILL;
            started = pids.size();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::size_t k = 0; k < processes.size(); ++k) {
        results[k].out = Whole_File(folder + "/machine" + std::to_string(k) + ".out");
        results[k].err = Whole_File(folder + "/machine" + std::to_string(k) + ".err");
    }
    return results;
}

std::string Printed::Result() const {
    for (const std::string& line : report)
        if (line.rfind("result ", 0) == 0) return line;
    return "";
}

Printed Read_Printed(const std::string& out) {
    Printed p;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        u32 tick = 0;
        char hash[24] = {};
        // The digit test comes first because %u alone would also accept leading blanks or a sign.
        // "12 9f3a" becomes digests[12] = "9f3a", while "ring peak 7" goes to the report.
        if (std::isdigit(static_cast<unsigned char>(line[0])) &&
            std::sscanf(line.c_str(), "%u %20s", &tick, hash) == 2)
            p.digests[tick] = hash;
        else
            p.report.push_back(line);
    }
    return p;
}

// Gives the highest tick that all runs reached, not a count: last ticks of 300 and 280 give 280. A
// run without digests, or no runs at all, gives 0.
u32 Common_Ticks(const std::vector<const Printed*>& runs) {
    u32 common = UINT32_MAX;
    for (const Printed* r : runs)
        common = std::min<u32>(common, r->digests.empty() ? 0 : r->digests.rbegin()->first);
    return runs.empty() ? 0 : common;
}

std::vector<u32> Differing_Ticks(const std::vector<const Printed*>& runs) {
    std::vector<u32> differing;
    const u32 common = Common_Ticks(runs);
    // With no runs common is 0, so runs[0] is never touched.
    for (u32 tick = 1; tick <= common && differing.size() < DIFFERING_SHOWN; ++tick) {
        const auto first = runs[0]->digests.find(tick);
        for (const Printed* r : runs) {
            const auto it = r->digests.find(tick);
            // A tick missing from any run counts as differing too. Comparing with the first run is
            // enough, because runs that all equal it equal each other.
            if (first == runs[0]->digests.end() || it == r->digests.end() ||
                it->second != first->second) {
                differing.push_back(tick);
                break;
            }
        }
    }
    return differing;
}

}  // namespace net_machines
