/*
 * Walks the source tree twice on the worker thread: first without a job, to count the files for
 * the progress bar, then with one, to copy them. CopyThread runs both passes after refusing
 * overlapping folders, then shows the result and asks the dialog to close. Copy_Entries recurses
 * and tests g_running before each entry, so clearing it, from the dialog or after a folder could
 * not be made, ends the walk at every level. Both passes must skip the same entries, or the bar's
 * range would not fit the copy.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pathcopy/copy_report.h"
#include "pathcopy/dir_list.h"
#include "pathcopy/pathcopy.h"
#include "platform/gdi_font.h"
#include "platform/msgbox.h"

// The dialogs fill these strings before the copy thread starts; only the two flags below are
// atomic, as both threads use them while the copy runs.
std::string g_programPath;
std::string g_sourceFolder;
std::string g_targetFolder;
std::atomic<i32> g_running{0};
std::atomic<bool> g_cancelled{false};

namespace {

std::string Resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    // If links cannot be resolved, the path is still made absolute and its "." and ".." are
    // removed by text alone.
    if (error) return std::filesystem::absolute(path, error).lexically_normal().string();
    return resolved.string();
}

std::string Without_Trailing_Slash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Whether path lies below folder (both resolved, without a trailing slash).
bool Lies_Inside(const std::string& path, const std::string& folder) {
    // The added slash keeps "/a/bc" from counting as inside "/a/b". The root already ends in one,
    // and "//" would match nothing.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

void Advance_Progress(const CopyJob& job) {
    const LRESULT position = SendMessageA(job.progress, PBM_GETPOS, 0, 0);
    SendMessageA(job.progress, PBM_SETPOS, static_cast<WPARAM>(position + 1), 0);
}

}  // namespace

bool Target_Overlaps_Source(const std::string& source, const std::string& target) {
    const std::string from = Without_Trailing_Slash(Resolved(source));
    const std::string to = Without_Trailing_Slash(Resolved(target));
    return to == from || Lies_Inside(to, from) || Lies_Inside(from, to);
}

namespace {

// Copies (or, without a job, counts) the listed entries of `from` into `to`.
i32 Copy_Entries(const DirList& list, const std::string& from, const std::string& to,
                 CopyJob* job) {
    i32 result = 0;
    for (u32 i = 0; i < list.count && g_running; ++i) {
        const DirEntry& entry = list.entries[i];
        const std::string source = from + "/" + entry.name;
        const std::string destination = to + "/" + entry.name;
        // Following "." or ".." would recurse without end. The program's file is recognised by its
        // text, so `from` must be spelled as in g_programPath: "/g" plus "copy" matches "/g/copy".
        if (entry.name == "." || entry.name == ".." || source == g_programPath) continue;
        if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The folder must exist before its entries are copied. Failing here ends the whole
            // copy, unlike a file that fails.
            if (job && !MakeFolder(destination)) {
                result = -1;
                g_running = 0;
                break;
            }
            DirList inner;
            if (!DirList_Build(&inner, source)) {
                // A sub-folder that cannot be listed fails as a file that
                // cannot be read does: counted as one, reported, not copied.
                const int error = errno;
                // The counting pass keeps this one. The copying pass takes it back below, but adds
                // a failure and one step of the bar, so the bar stays in line with the count.
                ++result;
                if (!job) continue;
                Report_Copy_Failure(source, std::strerror(error));
                --result;
                ++job->failures;
                Advance_Progress(*job);
                continue;
            }
            const i32 copied = Copy_Entries(inner, source, destination, job);
            DirList_Free(&inner);
            // A negative result is passed up as it is; added to the sum it would be lost.
            if (copied < 0) {
                result = copied;
                g_running = 0;
                break;
            }
            result += copied;
            continue;
        }
        ++result;
        if (!job) continue;
        SetWindowTextA(job->status, destination.c_str());
        if (!CopyOneFile(source, destination)) {
            // A failed file leaves the count but the walk goes on; with three files and one
            // failure the result is 2 and failures is 1.
            --result;
            ++job->failures;
        }
        Advance_Progress(*job);
    }
    return result;
}

}  // namespace

i32 CopyTree(const std::string& from, const std::string& to, CopyJob* job) {
    DirList list;
    // An unlistable top folder gives 0, which CopyThread shows as no file in the counting pass and
    // as an error in the copying pass.
    if (!DirList_Build(&list, from)) return 0;
    const i32 result = Copy_Entries(list, from, to, job);
    DirList_Free(&list);
    return result;
}

u32 CopyThread(CopyJob* job) {
    std::string text;
    if (Target_Overlaps_Source(job->source, job->target)) {
        Report_Copy_Failure(job->target,
                            "the target folder is the source folder, inside it or above it");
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
            // One failure is enough for the error text, even when other files were copied.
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
    // The box comes before the posted close, so the progress dialog stays open until the player
    // answers.
    if (!g_cancelled) MessageBoxA(GetActiveWindow(), text.c_str(), RESULT_CAPTION, MB_OK);
    // Posted, not sent: the dialog's close waits for this thread to end.
    PostMessageA(job->dialog, WM_CLOSE, 0, 0);
    return 0;
}
