// The temporary files the application's writers fill beside the files they
// replace. A write puts its temporary file in place when it is done or
// removes it; one that a killed process left behind is found by its name and
// its age, and removed at the next start.
#pragma once

#include <filesystem>
#include <string>

namespace PETemporaryFiles {

// Whether the last name of the path is one a writer gives its temporary
// files. In a "savedata" folder the names are what programs chose, and only
// the atomic writer's own names count there.
bool isTemporary(const std::string& relativePath);

// The moment this process began: a temporary file written before it belongs
// to no write that still runs.
std::filesystem::file_time_type processStart();

// Removes the temporary files in the folder and in every folder below it
// (links are not followed, folders are never removed) that were last written
// before `writtenBefore`; answers how many it removed.
int removeLeftovers(const std::string& folder, std::filesystem::file_time_type writtenBefore);

}  // namespace PETemporaryFiles
