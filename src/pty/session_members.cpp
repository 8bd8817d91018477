#include "pty/session_members.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pty {

namespace {

struct ProcessIds {
    char state = 0;
    pid_t group = -1;
    pid_t session = -1;
};

// /proc/<pid>/stat reads "pid (name) state ppid pgrp session ..."; the name may hold spaces and
// parentheses, so the fields are counted from its last closing parenthesis.
bool readProcessIds(long pid, ProcessIds& ids)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The name is at most 64 bytes; the fields wanted follow it closely.
    char line[512];
    const ssize_t got = read(fd, line, sizeof line - 1);
    close(fd);
    if (got <= 0)
        return false;
    line[got] = '\0';
    const char* nameEnd = std::strrchr(line, ')');
    int parent = 0;
    int group = 0;
    int session = 0;
    if (nameEnd == nullptr ||
        std::sscanf(nameEnd + 1, " %c %d %d %d", &ids.state, &parent, &group, &session) != 4) {
        return false;
    }
    ids.group = group;
    ids.session = session;
    return true;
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
        if (end == entry->d_name || *end != '\0' || !readProcessIds(pid, ids) ||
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

void signalSession(pid_t session, std::span<const int> signals)
{
    for (const pid_t group : sessionMembers(session).processGroups) {
        for (const int signal : signals)
            killpg(group, signal);
    }
}

} // namespace pty
