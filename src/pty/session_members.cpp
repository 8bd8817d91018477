#include "pty/session_members.h"

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pty {

namespace {

struct ProcessIds {
    char state = 0;
    pid_t group = -1;
    pid_t session = -1;
};

// /proc/<pid>/stat reads "pid (name) state ppid pgrp session ..."; the name may hold spaces and
// parentheses, so the fields are counted from its last closing parenthesis.
bool readProcessIds(const char* pid, ProcessIds& ids)
{
    std::ifstream stat(std::string("/proc/") + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return false;
    std::istringstream fields(line.substr(nameEnd + 1));
    pid_t parent = 0;
    return static_cast<bool>(fields >> ids.state >> parent >> ids.group >> ids.session);
}

} // namespace

SessionMembers sessionMembers(pid_t session)
{
    SessionMembers members;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return members;
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        ProcessIds ids;
        if (end == entry->d_name || *end != '\0' || !readProcessIds(entry->d_name, ids) ||
            ids.session != session) {
            continue;
        }
        if (pid != session) {
            // A zombie has ended; only its new parent can collect it.
            if (ids.state == 'Z')
                continue;
            members.othersThanLeader = true;
        }
        if (std::find(members.processGroups.begin(), members.processGroups.end(), ids.group) ==
            members.processGroups.end()) {
            members.processGroups.push_back(ids.group);
        }
    }
    closedir(proc);
    return members;
}

void signalSession(pid_t session, int signal)
{
    for (const pid_t group : sessionMembers(session).processGroups)
        killpg(group, signal);
}

void hangUpSession(pid_t session)
{
    for (const int signal : {SIGHUP, SIGTERM, SIGCONT})
        signalSession(session, signal);
}

} // namespace pty
