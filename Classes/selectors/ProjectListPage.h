// The local search, sort and paging of the own works and the assignments:
// the lists the device holds whole, so the page is cut here rather than by
// the server. The page count and the page shown go back into the project
// service's current list state, where the page buttons read them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PEProjectManager;
class PEProjectRef;

class ProjectListPage {
 public:
  // The sort types of a list state.
  static constexpr int kSortNone = 0;
  static constexpr int kSortByDate = 1;
  static constexpr int kSortByName = 2;

  // Where one page lies in a list of n projects.
  struct Slice {
    int pageCount = 0;
    int page = 1;
    size_t begin = 0;
    size_t end = 0;
  };

  // The name in the current language holds the filter as a byte substring
  // (case matters); every name matches the empty filter.
  static bool matchesTitle(PEProjectRef* project, const std::string& filter);
  // By date is by id, newest (highest) first: ids grow as projects are made,
  // whatever the files' dates say. By name compares bytes, so capitals come
  // first and a name comes before the longer names it begins. Any other type
  // keeps the order.
  static void sort(std::vector<PEProjectRef*>& projects, int sortBy);
  // ceil(n / perPage) pages (none for an empty list); the current page kept
  // within them and never below 1.
  static Slice slice(size_t n, int perPage, int currentPage);
  // Sorts the kept projects by the current list state's sort type, stores
  // the page count and the page in it, and returns that page's projects.
  static std::vector<PEProjectRef*> cut(std::vector<PEProjectRef*> kept, PEProjectManager* manager, int perPage);
};
