/*
 * Runs the level statistics tool as a child process and turns its printed lines into play results.
 * Start writes the level to a temporary folder and spawns the tool with both output streams
 * connected to pipes. Poll, called every frame, reads the pipes without waiting, and TakeLines
 * passes complete lines to ParseLine. When standard output closes, Reap collects the exit status,
 * closes the pipes and sets Finished or an error. Summary can be asked at any time and counts the
 * plays read so far.
 */
#include "editor/BotCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what is there without waiting; false once the other end has closed.
bool Drain(int fd, std::string& into) {
    // Zero bytes means the writing end has closed. An empty but open pipe gives EAGAIN and counts
    // as open, while any other failure except an interruption counts as closed.
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, size_t(n));
            continue;
        }
        if (n == 0) return false;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }
}

}  // namespace

// Takes the nearest rank in the ascending scores. With 10 wins and 0.25, the rank is 2.5 rounded
// up to 3, so the third lowest score is returned. A fraction of 0 gives the lowest score and 1 the
// highest.
int BotCheck::Result::Percentile(double fraction) const {
    if (winScores.empty()) return 0;
    size_t rank = size_t(std::ceil(std::clamp(fraction, 0.0, 1.0) * double(winScores.size())));
    return winScores[std::min(winScores.size() - 1, rank > 0 ? rank - 1 : 0)];
}

BotCheck::~BotCheck() {
    // The tool must be gone before the folder holding its level file is removed.
    Cancel();
    std::error_code ec;
    if (!m_Folder.empty()) fs::remove_all(m_Folder, ec);
}

std::string BotCheck::ToolNextTo(const std::string& folder) {
    return (fs::path(folder) / "tapfall-levelstats").string();
}

std::optional<BotCheck::Play> BotCheck::ParseLine(const std::string& line) {
    // "  seed 7: won after 12 taps, 3 moves left, score 4200, 2 stars"
    size_t at = line.find("seed ");
    // Only spaces may stand before "seed ", so a line that mentions a seed further on is not taken
    // for a play.
    if (at == std::string::npos || line.find_first_not_of(' ') != at) return std::nullopt;
    size_t colon = line.find(": ", at);
    // Each search starts where the previous mark was found, so the marks must come in this order.
    // After a miss it restarts from 0 only to have a valid position, and the check below rejects
    // the line.
    size_t after = line.find(" after ", colon == std::string::npos ? 0 : colon);
    size_t score = line.find(", score ", after == std::string::npos ? 0 : after);
    size_t stars = line.find(" stars", score == std::string::npos ? 0 : score);
    if (colon == std::string::npos || after == std::string::npos || score == std::string::npos ||
        stars == std::string::npos)
        return std::nullopt;
    try {
        Play p;
        // stoull and stoi throw when there is no number or it is too large; the catch turns that
        // into no result.
        p.seed = std::stoull(line.substr(at + 5, colon - at - 5));
        p.end = line.substr(colon + 2, after - colon - 2);
        p.won = p.end == "won";
        std::string rest = line.substr(score + 8, stars - score - 8);  // "4200, 2"
        size_t comma = rest.find(',');
        if (comma == std::string::npos) return std::nullopt;
        p.score = std::stoi(rest.substr(0, comma));
        p.stars = std::stoi(rest.substr(comma + 1));
        return p;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool BotCheck::Start(const MapInfoOp& level, int number, int seeds, const std::string& tool) {
    // Must come before the clearing, because stopping the old tool still appends its last error
    // output to m_Errors.
    Cancel();
    m_Plays.clear();
    m_Pending.clear();
    m_Errors.clear();
    m_Error.clear();
    m_Finished = false;
    m_Seeds = seeds;

    std::error_code ec;
    if (!fs::exists(tool, ec)) {
        m_Error = "the level statistics tool " + tool + " is missing";
        return false;
    }
    // The folder is made once and reused by later checks; the destructor removes it.
    if (m_Folder.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "tapfall-botcheck-XXXXXX").string();
        // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards. m_Folder
        // is set only on success, which lets a later Start try again.
        if (!mkdtemp(pattern.data())) {
            m_Error = std::string("cannot make a folder for the check: ") + std::strerror(errno);
            return false;
        }
        m_Folder = pattern;
    }
    // The tool takes the level number from the file name.
    const std::string file = (fs::path(m_Folder) / (std::to_string(number) + ".json")).string();
    std::string error;
    if (!level.SaveToJson(file, &error)) {
        m_Error = error;
        return false;
    }

    int out[2], err[2];
    if (pipe(out) != 0) {
        m_Error = std::string("cannot start the check: ") + std::strerror(errno);
        return false;
    }
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        m_Error = std::string("cannot start the check: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const std::string seedText = std::to_string(seeds), turns = std::to_string(kMaxTurns);
    // The arguments go to the tool as they are: no shell reads them.
    // The goal-aware bot, the one the campaign's moves and stars were set by.
    std::vector<char*> argv = {const_cast<char*>(tool.c_str()),     const_cast<char*>("--bot"),
                               const_cast<char*>("goal"),           const_cast<char*>("--seeds"),
                               const_cast<char*>(seedText.c_str()), const_cast<char*>("--max-turns"),
                               const_cast<char*>(turns.c_str()),    const_cast<char*>("--each-play"),
                               const_cast<char*>(file.c_str()),     nullptr};
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, so the message below is made
    // from rc.
    int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copies of the writing ends. While one stayed open, reading would
    // never report the end and Poll would never finish the check.
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        close(out[0]);
        close(err[0]);
        m_Error = "cannot start " + tool + ": " + std::strerror(rc);
        return false;
    }
    m_Pid = pid;
    m_Out = out[0];
    m_Err = err[0];
    // Only the reading ends stop blocking; the tool's own writes still wait when a pipe is full.
    SetNonBlocking(m_Out);
    SetNonBlocking(m_Err);
    return true;
}

// A read can stop in the middle of a line. The unfinished part stays in m_Pending until a later
// Poll brings its newline.
void BotCheck::TakeLines() {
    size_t end;
    while ((end = m_Pending.find('\n')) != std::string::npos) {
        std::string line = m_Pending.substr(0, end);
        m_Pending.erase(0, end + 1);
        if (std::optional<Play> play = ParseLine(line)) m_Plays.push_back(*play);
    }
}

void BotCheck::Poll() {
    if (m_Pid <= 0) return;
    bool outOpen = Drain(m_Out, m_Pending);
    // The error stream is emptied as well, since a full pipe would leave the tool stuck in a
    // write.
    if (m_Err >= 0) Drain(m_Err, m_Errors);
    TakeLines();
    // The lines have been taken by now, so the plays are in place when Finished() turns true.
    if (!outOpen) Reap(true);
}

void BotCheck::Reap(bool wait) {
    if (m_Pid <= 0) return;
    int status = 0;
    pid_t done = waitpid(m_Pid, &status, wait ? 0 : WNOHANG);
    // Only a call that does not wait gets 0, which means the tool is still running.
    if (done == 0) return;
    // Picks up what was written between the last Poll and the exit, before the pipe is closed.
    if (m_Err >= 0) Drain(m_Err, m_Errors);
    if (m_Out >= 0) close(m_Out);
    if (m_Err >= 0) close(m_Err);
    m_Out = m_Err = -1;
    m_Pid = -1;
    m_Finished = true;
    // Exit 3 means some play had a turn that never ended; that is a finding, not a failure.
    bool ok = WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
    // The first line of the error output becomes the message, and a general one stands in when
    // there was none. Death by a signal also lands here.
    if (!ok && m_Error.empty()) {
        std::string first = m_Errors.substr(0, m_Errors.find('\n'));
        m_Error = first.empty() ? "the check stopped before its end" : first;
    }
}

void BotCheck::Cancel() {
    // With nothing running m_Pid is -1, and kill would take that as every process it may signal.
    if (m_Pid <= 0) return;
    kill(m_Pid, SIGTERM);
    Reap(true);
    // Reap marks the stopped run as finished and usually as failed. Both are undone here, as a
    // cancelled check is neither.
    m_Finished = false;
    m_Error.clear();
}

BotCheck::Result BotCheck::Summary() const {
    Result r;
    for (const Play& p : m_Plays) {
        ++r.plays;
        if (!p.won) continue;
        ++r.wins;
        r.winScores.push_back(p.score);
        // Only wins are counted by stars. A win with a number outside 0 to 3 still counts as a win
        // but is left out of this table.
        if (p.stars >= 0 && p.stars <= 3) ++r.stars[p.stars];
    }
    // Plays are kept in the order they were printed, while Percentile needs ascending scores.
    std::sort(r.winScores.begin(), r.winScores.end());
    return r;
}
