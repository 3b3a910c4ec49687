/*
 * Filters by title, sorts, and cuts one page out of a list held in memory. The cut method ties the
 * steps together: it sorts by the manager's sort type, has slice work out the bounds, stores the
 * corrected page back and returns that page's projects.
 */
#include "selectors/ProjectListPage.h"

#include <algorithm>
#include <utility>

#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"

bool ProjectListPage::matchesTitle(PEProjectRef* project, const std::string& filter) {
  return filter.empty() || project->getName("").find(filter) != std::string::npos;
}

void ProjectListPage::sort(std::vector<PEProjectRef*>& projects, int sortBy) {
  if (sortBy == kSortByDate) {
    std::sort(projects.begin(), projects.end(), [](PEProjectRef* a, PEProjectRef* b) { return a->id > b->id; });
  } else if (sortBy == kSortByName) {
    // Names are looked up once each: a lookup by language per comparison
    // would cost more than the comparisons themselves.
    std::vector<std::pair<const std::string*, PEProjectRef*>> keyed;
    keyed.reserve(projects.size());
    // The keys point at the strings getName returns by reference, so these must stay in place
    // until the order is written back.
    for (PEProjectRef* project : projects) keyed.emplace_back(&project->getName(""), project);
    // std::string compares bytes as unsigned characters, a prefix first.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) projects[i] = keyed[i].second;
  }
}

ProjectListPage::Slice ProjectListPage::slice(size_t n, int perPage, int currentPage) {
  Slice result;
  // A page size of 0 or less becomes 1, which keeps the division below valid.
  const size_t per = static_cast<size_t>(std::max(1, perPage));
  result.pageCount = static_cast<int>((n + per - 1) / per);
  result.page = std::min(currentPage, result.pageCount);
  // Comes last because an empty list has 0 pages, and page 0 would make page - 1 wrap as an
  // unsigned number. With 25 projects, 10 per page and page 7 asked for: 3 pages, page 3, range 20
  // to 25.
  if (result.page < 2) result.page = 1;
  result.begin = std::min(n, static_cast<size_t>(result.page - 1) * per);
  result.end = std::min(n, static_cast<size_t>(result.page) * per);
  return result;
}

std::vector<PEProjectRef*> ProjectListPage::cut(std::vector<PEProjectRef*> kept, PEProjectManager* manager,
                                                int perPage) {
  // Sorting has to precede the cut, or each page would be ordered only within itself.
  sort(kept, manager->getSortBy());
  const Slice page = slice(kept.size(), perPage, manager->getCurrentPage());
  manager->setTotalPages(page.pageCount);
  manager->setCurrentPage(page.page);
  return std::vector<PEProjectRef*>(kept.begin() + static_cast<std::ptrdiff_t>(page.begin),
                                    kept.begin() + static_cast<std::ptrdiff_t>(page.end));
}
