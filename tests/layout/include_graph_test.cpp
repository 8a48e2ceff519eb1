// The folders of the program depend only downwards, in the order the top CMakeLists.txt lists them
// (ROVALESH_FOLDERS), the README's layout table names them in that order, and the modules of a
// folder include one another without a cycle. Read from the #include lines of the sources, so a
// change that turns a dependency around fails here rather than in a later refactor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// From the bottom up: each folder may use only the folders before it. The build passes its list,
// separated by commas.
std::vector<std::string> SplitFolders(const std::string& list) {
  std::vector<std::string> folders;
  std::string::size_type start = 0;
  while (start <= list.size()) {
    const std::string::size_type end = std::min(list.find(',', start), list.size());
    if (end > start) folders.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}
const std::vector<std::string> kFolders = SplitFolders(ROVALESH_FOLDERS);

struct SourceFile {
  std::string folder;
  std::string module;  // the name without its extension: X.h and X.cpp are one module
  std::vector<std::string> includes;
};

std::vector<SourceFile> ReadSources() {
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<SourceFile> files;
  for (const std::string& folder : kFolders) {
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ROVALESH_SOURCE_DIR) / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      SourceFile file{folder, entry.path().stem().string(), {}};
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, include)) file.includes.push_back(fs::path(m[1].str()).filename().string());
      files.push_back(std::move(file));
    }
  }
  return files;
}

// Header name -> the folder it lives in; the names must be unique across the folders.
std::map<std::string, std::string> HeaderHomes() {
  std::map<std::string, std::string> homes;
  for (const std::string& folder : kFolders)
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(ROVALESH_SOURCE_DIR) / folder))
      if (entry.path().extension() == ".h") {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(homes.count(name)) << name << " is in " << homes[name] << " and in " << folder;
        homes[name] = folder;
      }
  return homes;
}

int Rank(const std::string& folder) {
  return static_cast<int>(std::find(kFolders.begin(), kFolders.end(), folder) - kFolders.begin());
}

// A cycle in `edges`, as the list of its nodes, or nothing.
std::vector<std::string> FindCycle(const std::map<std::string, std::set<std::string>>& edges) {
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    if (const auto it = edges.find(node); it != edges.end())
      for (const std::string& next : it->second) {
        if (state[next] == 1) {
          cycle.assign(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          return true;
        }
        if (state[next] == 0 && visit(next)) return true;
      }
    path.pop_back();
    state[node] = 2;
    return false;
  };
  for (const auto& [node, targets] : edges)
    if (state[node] == 0 && visit(node)) return cycle;
  return {};
}

std::string Joined(const std::vector<std::string>& nodes) {
  std::string text;
  for (const std::string& n : nodes) text += (text.empty() ? "" : " -> ") + n;
  return text;
}

TEST(SourceLayout, FoldersIncludeOnlyTheFoldersBelowThem) {
  const std::map<std::string, std::string> homes = HeaderHomes();
  for (const SourceFile& file : ReadSources())
    for (const std::string& header : file.includes) {
      const auto home = homes.find(header);
      if (home == homes.end() || home->second == file.folder) continue;
      EXPECT_LT(Rank(home->second), Rank(file.folder))
          << file.folder << "/" << file.module << " includes " << home->second << "/" << header;
    }
}

// A cycle inside a folder ties its modules into one knot that can only be understood, tested and
// moved as a whole.
TEST(SourceLayout, NoCycleBetweenTheModulesOfAFolder) {
  const std::map<std::string, std::string> homes = HeaderHomes();
  std::map<std::string, std::map<std::string, std::set<std::string>>> edges;  // folder -> graph
  for (const SourceFile& file : ReadSources())
    for (const std::string& header : file.includes) {
      const auto home = homes.find(header);
      const std::string target = fs::path(header).stem().string();
      if (home == homes.end() || home->second != file.folder || target == file.module) continue;
      edges[file.folder][file.module].insert(target);
    }
  for (const std::string& folder : kFolders) {
    EXPECT_EQ(Joined(FindCycle(edges[folder])), "") << "in " << folder << "/";
  }
}

// The README's layout table is where a newcomer looks first: it names every folder of the build,
// in the build's order, each once.
TEST(SourceLayout, ReadmeNamesTheFoldersInTheBuildsOrder) {
  std::ifstream in(fs::path(ROVALESH_SOURCE_DIR) / "README.md");
  ASSERT_TRUE(in) << "README.md";
  const std::regex row(R"re(^\|\s*`([a-z]+)/`\s*\|)re");
  std::vector<std::string> named;
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, row) && std::find(kFolders.begin(), kFolders.end(), m[1].str()) != kFolders.end())
      named.push_back(m[1].str());
  EXPECT_EQ(named, kFolders);
}

}  // namespace
