/*
 * Guards a command's output at both ends of a run: files are checked before the work, and stdout
 * after the printing. Each function reports on err and returns false, leaving the exit to its
 * caller.
 */
#include "app/Outputs.hpp"

#include "app/Messages.hpp"
#include "platform/io/Files.hpp"

#include <ostream>
#include <vector>

namespace dz::app {

bool CheckOutputs(std::string_view command, std::initializer_list<OutputFile> outputs, std::ostream& err)
{
    std::vector<const OutputFile*> given;
    for (const OutputFile& output : outputs) {
        if (output.file == nullptr || !*output.file) {
            continue;
        }
        const std::filesystem::path& file = **output.file;
        std::string why;
        if (!CheckOutputFile(file, why)) {
            err << command << ": " << output.option << " " << Quoted(file.string()) << " " << why << "\n";
            return false;
        }
        // Compared only with outputs already accepted, so each pair is tested once.
        for (const OutputFile* earlier : given) {
            if (SameOutputFile(**earlier->file, file)) {
                err << command << ": " << earlier->option << " and " << output.option << " name the same file "
                    << Quoted(file.string()) << "\n";
                return false;
            }
        }
        given.push_back(&output);
    }
    return true;
}

bool FlushedStdout(std::string_view command, std::ostream& out, std::ostream& err)
{
    out.flush();
    // Tested after the flush, because buffered text can fail as late as that; an earlier failed
    // write also still shows in the stream's state.
    if (out) {
        return true;
    }
    err << command << ": stdout could not be written in full (disk full or output closed)\n";
    return false;
}

} // namespace dz::app
