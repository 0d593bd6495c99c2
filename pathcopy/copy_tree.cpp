#include <cstdio>
#include <filesystem>

#include "pathcopy/copy_report.h"
#include "pathcopy/dir_list.h"
#include "pathcopy/pathcopy.h"
#include "platform/gdi_font.h"
#include "platform/msgbox.h"

std::string g_programPath;
std::string g_sourceFolder;
std::string g_targetFolder;
std::atomic<i32> g_running{0};
std::atomic<bool> g_cancelled{false};

namespace {

std::string Resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return std::filesystem::absolute(path, error).lexically_normal().string();
    return resolved.string();
}

void Advance_Progress(const CopyJob& job) {
    const LRESULT position = SendMessageA(job.progress, PBM_GETPOS, 0, 0);
    SendMessageA(job.progress, PBM_SETPOS, static_cast<WPARAM>(position + 1), 0);
}

}  // namespace

bool Target_Inside_Source(const std::string& source, const std::string& target) {
    std::string from = Resolved(source);
    const std::string to = Resolved(target);
    while (from.size() > 1 && from.back() == '/') from.pop_back();
    if (to == from) return true;
    const std::string prefix = from == "/" ? from : from + "/";
    return to.compare(0, prefix.size(), prefix) == 0;
}

i32 CopyTree(const std::string& from, const std::string& to, CopyJob* job) {
    DirList list;
    if (!DirList_Build(&list, from)) return 0;
    i32 result = 0;
    for (u32 i = 0; i < list.count && g_running; ++i) {
        const DirEntry& entry = list.entries[i];
        const std::string source = from + "/" + entry.name;
        const std::string destination = to + "/" + entry.name;
        if (entry.name == "." || entry.name == ".." || source == g_programPath) continue;
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (job && !MakeFolder(destination)) {
                result = -1;
                g_running = 0;
                break;
            }
            const i32 inner = CopyTree(source, destination, job);
            if (inner < 0) {
                result = inner;
                g_running = 0;
                break;
            }
            result += inner;
            continue;
        }
        ++result;
        if (!job) continue;
        SetWindowTextA(job->status, destination.c_str());
        if (!CopyOneFile(source, destination)) {
            --result;
            ++job->failures;
        }
        Advance_Progress(*job);
    }
    DirList_Free(&list);
    return result;
}

u32 CopyThread(CopyJob* job) {
    std::string text;
    if (Target_Inside_Source(job->source, job->target)) {
        Report_Copy_Failure(job->target, "the target folder is the source folder or inside it");
        text = TEXT_COPY_ERROR;
    } else {
        const i32 total = CopyTree(job->source, job->target, nullptr);
        if (total <= 0) {
            text = TEXT_NO_FILE;
        } else {
            job->progressMin = 0;
            job->progressMax = static_cast<u16>(total - 1);
            SendMessageA(job->progress, PBM_SETRANGE, 0,
                         MAKELPARAM(job->progressMin, job->progressMax));
            SendMessageA(job->progress, PBM_SETPOS, job->progressMin, 0);
            const i32 copied = CopyTree(job->source, job->target, job);
            if (copied > 0 && job->failures == 0) {
                SendMessageA(job->progress, PBM_SETPOS, job->progressMax, 0);
                char line[32];
                std::snprintf(line, sizeof line, TEXT_FILES, copied);
                text = copied == 1 ? TEXT_ONE_FILE : line;
            } else {
                text = TEXT_COPY_ERROR;
            }
        }
    }
    if (!g_cancelled) MessageBoxA(GetActiveWindow(), text.c_str(), RESULT_CAPTION, MB_OK);
    // Posted, not sent: the dialog's close waits for this thread to end.
    PostMessageA(job->dialog, WM_CLOSE, 0, 0);
    return 0;
}
