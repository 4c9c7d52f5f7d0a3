#include "platform/ndx_index.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using mx::platform::IndexEntry;
using mx::platform::KeyType;
using mx::platform::NdxIndex;
using mx::platform::numericKey;
using mx::platform::TableError;

namespace {

class NdxIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ndx_index_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file(const char* name) const { return dir_ / name; }

  fs::path dir_;
};

// The section key of a company and a section code: the number right-aligned in three.
std::string sectionKey(int company, const char* code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d%s", company, code);
  return buf;
}

std::vector<std::uint32_t> walkForward(NdxIndex& ix) {
  std::vector<std::uint32_t> out;
  for (auto r = ix.first(); r; r = ix.next()) out.push_back(*r);
  return out;
}

std::vector<std::uint32_t> walkBackward(NdxIndex& ix) {
  std::vector<std::uint32_t> out;
  for (auto r = ix.last(); r; r = ix.prev()) out.push_back(*r);
  return out;
}

TEST_F(NdxIndexTest, CharacterBuildReopensWithHeaderAndOrder) {
  // Records 1..n in record order, keys from companies in descending order so that sorting
  // has work to do; several sections per company.
  std::vector<IndexEntry> entries;
  std::vector<std::pair<std::string, std::uint32_t>> expected;
  std::uint32_t recno = 0;
  for (int company = 300; company >= 1; --company) {
    for (const char* code : {"PE", "B ", "I3"}) {
      entries.push_back({sectionKey(company, code), ++recno});
      expected.emplace_back(sectionKey(company, code), recno);
    }
  }
  std::sort(expected.begin(), expected.end());
  NdxIndex::build(file("SOCDATOS.NDX"), "str(EMPRESA)+APARTADO", KeyType::Character, 5, entries);

  auto ix = NdxIndex::open(file("SOCDATOS.NDX"));
  EXPECT_EQ(ix->expression(), "str(EMPRESA)+APARTADO");
  EXPECT_EQ(ix->keyType(), KeyType::Character);
  EXPECT_EQ(ix->keyLength(), 5);

  auto all = ix->entries();
  ASSERT_EQ(all.size(), expected.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].key, expected[i].first) << i;
    EXPECT_EQ(all[i].recno, expected[i].second) << i;
  }
  std::vector<std::uint32_t> forward;
  for (const auto& e : expected) forward.push_back(e.second);
  EXPECT_EQ(walkForward(*ix), forward);
  std::reverse(forward.begin(), forward.end());
  EXPECT_EQ(walkBackward(*ix), forward);

  // Each company has "B " first among its sections.
  auto hit = ix->seek(sectionKey(7, "B "));
  ASSERT_TRUE(hit);
  EXPECT_EQ(*hit, (300 - 7) * 3 + 2u);
}

// The dBASE III layout, checked byte by byte: the header page, leaf items of child page,
// record number and blank-padded key in slots of key length + 8 rounded up to 4, and an
// interior root with one separator and a trailing child.
TEST_F(NdxIndexTest, BuiltFileHasTheDbaseLayout) {
  std::vector<IndexEntry> entries;
  for (std::uint32_t r = 1; r <= 40; ++r)
    entries.push_back({sectionKey(41 - static_cast<int>(r), "B"), r});
  NdxIndex::build(file("X.NDX"), "str(EMPRESA)+APARTADO", KeyType::Character, 5, entries);
  std::ifstream in(file("X.NDX"), std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(static_cast<unsigned char>(b[at])) |
           std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 8 |
           std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 16 |
           std::uint32_t(static_cast<unsigned char>(b[at + 3])) << 24;
  };
  auto u16 = [&](std::size_t at) { return u32(at) & 0xFFFF; };
  ASSERT_EQ(b.size(), 4u * 512);  // header, two leaves of 20, the root
  EXPECT_EQ(u32(0), 3u);          // root page
  EXPECT_EQ(u32(4), 4u);          // pages in use
  EXPECT_EQ(u16(12), 5u);         // key length
  EXPECT_EQ(u16(14), 31u);        // keys per page
  EXPECT_EQ(u16(16), 0u);         // character key
  EXPECT_EQ(u16(18), 16u);        // item size
  EXPECT_EQ(u16(22), 0u);         // not unique
  EXPECT_EQ(b.substr(24, 22), std::string("str(EMPRESA)+APARTADO\0", 22));

  // First leaf: companies 1..20, record 40 down to 21.
  EXPECT_EQ(u32(512), 20u);
  for (std::uint32_t i = 0; i < 20; ++i) {
    std::size_t item = 512 + 4 + i * 16;
    EXPECT_EQ(u32(item), 0u) << i;
    EXPECT_EQ(u32(item + 4), 40 - i) << i;
    EXPECT_EQ(b.substr(item + 8, 8),
              sectionKey(static_cast<int>(i) + 1, "B ") + std::string(3, '\0'));
  }
  // Root: one separator (the last entry of the first leaf) and the trailing child.
  EXPECT_EQ(u32(3 * 512), 1u);
  EXPECT_EQ(u32(3 * 512 + 4), 1u);
  EXPECT_EQ(u32(3 * 512 + 8), 21u);
  EXPECT_EQ(b.substr(3 * 512 + 12, 5), sectionKey(20, "B "));
  EXPECT_EQ(u32(3 * 512 + 4 + 16), 2u);
}

TEST_F(NdxIndexTest, NumericBuildOrdersByValueNotBytes) {
  std::vector<double> values = {5, -3, 1e6, 0.5, -1e6, 12, 0, 998, 2, -0.25};
  std::vector<IndexEntry> entries;
  for (std::size_t i = 0; i < values.size(); ++i)
    entries.push_back({numericKey(values[i]), static_cast<std::uint32_t>(i + 1)});
  auto ix = NdxIndex::build(file("SOCEMPRE.NDX"), "NUMERO", KeyType::Numeric, 0, entries);
  EXPECT_EQ(ix->keyType(), KeyType::Numeric);
  EXPECT_EQ(ix->keyLength(), 8);

  std::vector<std::pair<double, std::uint32_t>> sorted;
  for (std::size_t i = 0; i < values.size(); ++i)
    sorted.emplace_back(values[i], static_cast<std::uint32_t>(i + 1));
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::uint32_t> expected;
  for (auto& s : sorted) expected.push_back(s.second);
  EXPECT_EQ(walkForward(*ix), expected);

  EXPECT_EQ(ix->seek(numericKey(998)), 8u);
  EXPECT_EQ(ix->seek(numericKey(-3)), 2u);
  EXPECT_FALSE(ix->seek(numericKey(3)));
  // A miss stands before the next greater number (5, record 1).
  EXPECT_EQ(ix->next(), 1u);
  EXPECT_THROW(ix->seek("NUM"), TableError);
}

TEST_F(NdxIndexTest, EqualKeysStayInRecordOrderThroughBuildAndInserts) {
  // Many records share a key, spread over several pages; build gives them in record order
  // whatever the input order, and inserts land among them by record number.
  std::vector<IndexEntry> entries;
  for (std::uint32_t r = 1; r <= 400; r += 2) entries.push_back({sectionKey(7, "D1"), r});
  for (std::uint32_t r = 1; r <= 40; ++r) entries.push_back({sectionKey(8, "D1"), 1000 + r});
  auto ix = NdxIndex::build(file("X.NDX"), "str(EMPRESA)+APARTADO", KeyType::Character, 5, entries);
  for (std::uint32_t r = 400; r >= 2; r -= 2) ix->insert(sectionKey(7, "D1"), r);

  std::vector<std::uint32_t> got;
  for (auto r = ix->seek(sectionKey(7, "D1")); r; r = ix->next()) {
    if (*r > 1000) break;
    got.push_back(*r);
  }
  std::vector<std::uint32_t> expected(400);
  for (std::uint32_t i = 0; i < 400; ++i) expected[i] = i + 1;
  EXPECT_EQ(got, expected);
  EXPECT_EQ(ix->entries().size(), 440u);
}

TEST_F(NdxIndexTest, PrefixSeekHitsAndMisses) {
  std::vector<IndexEntry> entries = {{sectionKey(7, "B "), 1},   {sectionKey(7, "PE"), 2},
                                     {sectionKey(7, "I3"), 3},   {sectionKey(12, "B "), 4},
                                     {sectionKey(120, "A1"), 5}, {sectionKey(7, "B "), 6}};
  auto ix = NdxIndex::build(file("X.NDX"), "str(EMPRESA)+APARTADO", KeyType::Character, 5, entries);
  struct Case {
    std::string prefix;
    std::optional<std::uint32_t> found;  // the record a hit lands on
    std::optional<std::uint32_t> after;  // what next() gives afterwards
  } cases[] = {
      {sectionKey(7, "B "), 1, 6},          // the first of two equal keys, then the second
      {"  7", 1, 6},                        // company number alone
      {"  7P", 2, 4},                       // company and the first letter of a code
      {"  7C", std::nullopt, 3},            // miss: stands before "  7I3"
      {" 99", std::nullopt, 5},             // miss between companies 12 and 120
      {"999", std::nullopt, std::nullopt},  // past the end
      {"", 1, 6},                           // empty prefix: the first entry
      {sectionKey(120, "A1") + "xyz", 5, std::nullopt},  // longer than the key: cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ix->seek(c.prefix), c.found) << '"' << c.prefix << '"';
    EXPECT_EQ(ix->next(), c.after) << '"' << c.prefix << '"';
  }
  // prev() from a miss gives the entry before the gap.
  EXPECT_FALSE(ix->seek("  7C"));
  EXPECT_EQ(ix->prev(), 6u);
  // Running off the end and coming back.
  EXPECT_FALSE(ix->seek("999"));
  EXPECT_EQ(ix->prev(), 5u);
}

// A stretch read by prefix holds exactly the entries a walk finds with that prefix, in order,
// also when it runs over many leaves (inserted one by one, so the leaves split), and leaves
// the cursor where it stood.
TEST_F(NdxIndexTest, StretchByPrefixHoldsTheEntriesAWalkFindsAndLeavesTheCursor) {
  auto ix = NdxIndex::build(file("X.NDX"), "str(EMPRESA)+APARTADO", KeyType::Character, 5, {});
  const char* codes[] = {"B ", "PE", "A1", "I3", "M1", "D2", "T1"};
  std::uint32_t recno = 0;
  for (int round = 0; round < 12; ++round)
    for (int company : {1, 7, 10, 70, 100, 700, 999})
      for (const char* code : codes) ix->insert(sectionKey(company, code), ++recno);
  const std::vector<IndexEntry> all = ix->entries();
  const std::string cases[] = {"  7", " 70", "100", "  1", "  7B ", "  7M", "  7C", "500", "",
                               sectionKey(999, "T1") + "more"};
  for (const std::string& prefix : cases) {
    std::vector<IndexEntry> expected;
    const std::string cut = prefix.substr(0, 5);
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected),
                 [&](const IndexEntry& e) { return e.key.starts_with(cut); });
    // Company 10 is the third of seven in a round, I3 its fourth code: records 18, 67, ...
    ASSERT_EQ(ix->seek(sectionKey(10, "I3")), 18u);
    const std::vector<IndexEntry> got = ix->entriesWithPrefix(prefix);
    ASSERT_EQ(got.size(), expected.size()) << '"' << prefix << '"';
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, expected[i].key) << '"' << prefix << "\" " << i;
      EXPECT_EQ(got[i].recno, expected[i].recno) << '"' << prefix << "\" " << i;
    }
    // The cursor goes on from where the seek left it.
    EXPECT_EQ(ix->next(), 67u) << '"' << prefix << '"';
  }
  EXPECT_EQ(ix->entriesWithPrefix("  7").size(), 12u * 7);
}

TEST_F(NdxIndexTest, CursorMovesOffEitherEndAndBack) {
  auto ix = NdxIndex::build(file("X.NDX"), "CLAVE", KeyType::Character, 2,
                            {{"AA", 1}, {"BB", 2}, {"CC", 3}});
  EXPECT_EQ(ix->last(), 3u);
  EXPECT_FALSE(ix->next());
  EXPECT_FALSE(ix->next());
  EXPECT_EQ(ix->prev(), 3u);
  EXPECT_EQ(ix->first(), 1u);
  EXPECT_FALSE(ix->prev());
  EXPECT_EQ(ix->next(), 1u);
  EXPECT_TRUE(ix->position("BB", 2));
  EXPECT_EQ(ix->next(), 3u);
  EXPECT_FALSE(ix->position("BB", 9));
  EXPECT_FALSE(ix->position("B", 2));  // padded with blanks: "B " is not "BB"
}

TEST_F(NdxIndexTest, EmptyIndexHasNoEntriesAndAcceptsInserts) {
  auto ix = NdxIndex::build(file("X.NDX"), "CLAVE", KeyType::Character, 2, {});
  EXPECT_FALSE(ix->first());
  EXPECT_FALSE(ix->last());
  EXPECT_FALSE(ix->seek("A"));
  EXPECT_TRUE(ix->entries().empty());
  ix->insert("AB", 1);
  EXPECT_EQ(ix->first(), 1u);
  ix->remove("AB", 1);
  EXPECT_FALSE(ix->first());
}

// Random inserts and removes against a model, for several key kinds and page fill levels.
TEST_F(NdxIndexTest, RandomInsertsAndRemovesMatchAModel) {
  struct Case {
    const char* name;
    KeyType type;
    int keyLength;
    int keyRange;  // distinct keys: small ranges make long runs of equal keys
    int initial;
    int operations;
    int removePercent;
    bool growFirst;  // only inserts in the first half
  } cases[] = {
      {"short keys, many duplicates", KeyType::Character, 2, 20, 100, 4000, 40, false},
      {"section keys", KeyType::Character, 5, 3000, 2000, 4000, 45, false},
      {"long keys, few per page", KeyType::Character, 100, 500, 50, 1500, 40, false},
      {"numeric", KeyType::Numeric, 8, 1000, 500, 4000, 50, false},
      {"grow then shrink to nothing", KeyType::Character, 5, 50, 0, 3000, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(12345);
    auto makeKey = [&](int k) {
      if (c.type == KeyType::Numeric) return numericKey(k - c.keyRange / 2);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%05d", k);
      std::string s(buf);
      s.resize(static_cast<std::size_t>(c.keyLength), 'x');
      return s;
    };
    auto keyValue = [&](const std::string& key) {
      if (c.type == KeyType::Character) return key;
      double v;
      std::memcpy(&v, key.data(), 8);
      // Model order for numbers: biased so that string order equals numeric order.
      char buf[32];
      std::snprintf(buf, sizeof buf, "%012.0f", v + 1e9);
      return std::string(buf);
    };
    std::set<std::pair<std::string, std::uint32_t>> model;
    std::vector<std::pair<std::string, std::uint32_t>> live;
    std::vector<IndexEntry> entries;
    std::uint32_t recno = 0;
    for (int i = 0; i < c.initial; ++i) {
      std::string key = makeKey(static_cast<int>(rng() % c.keyRange));
      entries.push_back({key, ++recno});
      model.insert({keyValue(key), recno});
      live.emplace_back(key, recno);
    }
    auto ix = NdxIndex::build(file("R.NDX"), "K", c.type, c.keyLength, entries);
    for (int op = 0; op < c.operations; ++op) {
      bool removing = !live.empty() && static_cast<int>(rng() % 100) < c.removePercent;
      if (c.growFirst && op < c.operations / 2) removing = false;
      if (removing) {
        std::size_t at = rng() % live.size();
        auto [key, r] = live[at];
        live[at] = live.back();
        live.pop_back();
        ix->remove(key, r);
        model.erase({keyValue(key), r});
      } else {
        std::string key = makeKey(static_cast<int>(rng() % c.keyRange));
        ix->insert(key, ++recno);
        model.insert({keyValue(key), recno});
        live.emplace_back(key, recno);
      }
      if (op % 500 == 499 || op == c.operations - 1) {
        auto all = ix->entries();
        ASSERT_EQ(all.size(), model.size()) << "after operation " << op;
        std::size_t i = 0;
        for (const auto& [k, r] : model) {
          ASSERT_EQ(keyValue(all[i].key), k) << "entry " << i << " after operation " << op;
          ASSERT_EQ(all[i].recno, r) << "entry " << i << " after operation " << op;
          ++i;
        }
        std::vector<std::uint32_t> expected;
        for (const auto& e : model) expected.push_back(e.second);
        ASSERT_EQ(walkForward(*ix), expected);
        std::reverse(expected.begin(), expected.end());
        ASSERT_EQ(walkBackward(*ix), expected);
      }
    }
    // Removing what is absent changes nothing.
    ix->remove(makeKey(0), 999999);
    EXPECT_EQ(ix->entries().size(), model.size());
  }
}

TEST_F(NdxIndexTest, SecondObjectSeesChangesMadeThroughTheFirst) {
  auto writer =
      NdxIndex::build(file("X.NDX"), "CLAVE", KeyType::Character, 2, {{"AA", 1}, {"CC", 2}});
  auto reader = NdxIndex::open(file("X.NDX"));
  EXPECT_EQ(reader->seek("AA"), 1u);
  writer->insert("BB", 3);
  EXPECT_EQ(reader->next(), 3u);  // the cursor on "AA" moves to the new "BB"
  writer->remove("CC", 2);
  EXPECT_FALSE(reader->next());
  for (std::uint32_t r = 10; r < 500; ++r) writer->insert("ZZ", r);  // splits pages
  EXPECT_EQ(reader->seek("ZZ"), 10u);
  EXPECT_EQ(reader->last(), 499u);
}

// A reader seeks key after key close to its last one (as the sections of one company are
// read) while a second object inserts and removes entries around them between the seeks,
// splitting and emptying leaves: each seek lands on the first entry of its key in the changed
// index, or misses when the key is gone.
TEST_F(NdxIndexTest, SeeksFollowChangesMadeBetweenThem) {
  std::mt19937 rng(7);
  std::set<std::pair<std::string, std::uint32_t>> model;
  std::vector<IndexEntry> entries;
  for (std::uint32_t r = 1; r <= 900; ++r) {
    std::string key = sectionKey(static_cast<int>(rng() % 30), r % 3 ? "A1" : "B2");
    entries.push_back({key, r});
    model.insert({key, r});
  }
  auto writer = NdxIndex::build(file("X.NDX"), "K", KeyType::Character, 5, entries);
  auto reader = NdxIndex::open(file("X.NDX"));
  std::uint32_t nextRecno = 1000;
  int company = 15;
  for (int seeks = 0; seeks < 3000; ++seeks) {
    company = std::clamp(company + static_cast<int>(rng() % 5) - 2, 0, 29);
    const std::string key = sectionKey(company, rng() % 2 ? "A1" : "B2");
    for (int c = static_cast<int>(rng() % 6); c > 0; --c) {
      const std::string near = sectionKey(
          std::clamp(company + static_cast<int>(rng() % 3) - 1, 0, 29), rng() % 2 ? "A1" : "B2");
      auto it = model.lower_bound({near, 0});
      if (rng() % 2 && it != model.end() && it->first == near) {
        writer->remove(it->first, it->second);
        model.erase(it);
      } else {
        writer->insert(near, ++nextRecno);
        model.insert({near, nextRecno});
      }
    }
    auto it = model.lower_bound({key, 0});
    std::optional<std::uint32_t> expected;
    if (it != model.end() && it->first == key) expected = it->second;
    ASSERT_EQ(reader->seek(key), expected) << "seek " << seeks << " of " << key;
    if (expected && rng() % 2) {
      auto after = std::next(it);
      ASSERT_EQ(reader->next(),
                after == model.end() ? std::nullopt : std::optional<std::uint32_t>(after->second))
          << "step after seek " << seeks;
    }
  }
}

// A reader steps while a second object changes the file between its steps, often right at
// the reader's entry (removing it, its neighbours, filling or emptying its leaf): each step
// must land where the changed index says.
TEST_F(NdxIndexTest, StepsFollowChangesMadeBetweenThem) {
  for (bool forward : {true, false}) {
    SCOPED_TRACE(forward ? "forward" : "backward");
    std::mt19937 rng(99);
    std::set<std::pair<std::string, std::uint32_t>> model;
    std::vector<IndexEntry> entries;
    for (std::uint32_t r = 1; r <= 600; ++r) {
      std::string key = sectionKey(static_cast<int>(rng() % 60), "D1");
      entries.push_back({key, r});
      model.insert({key, r});
    }
    auto writer = NdxIndex::build(file("X.NDX"), "K", KeyType::Character, 5, entries);
    auto reader = NdxIndex::open(file("X.NDX"));
    std::uint32_t nextRecno = 1000;
    auto at = forward ? reader->first() : reader->last();
    std::pair<std::string, std::uint32_t> current = forward ? *model.begin() : *model.rbegin();
    ASSERT_EQ(at, current.second);
    int steps = 0;
    while (at && steps++ < 2000) {
      // Changes near the reader's entry: in the same key, just before or after it.
      int changes = static_cast<int>(rng() % 4);
      for (int c = 0; c < changes; ++c) {
        auto near = model.lower_bound(current);
        int offset = static_cast<int>(rng() % 7) - 3;
        for (; offset < 0 && near != model.begin(); ++offset) --near;
        for (; offset > 0 && near != model.end(); --offset) ++near;
        if (rng() % 2 && near != model.end()) {
          writer->remove(near->first, near->second);
          model.erase(near);
        } else {
          std::string key =
              rng() % 2 ? current.first : sectionKey(static_cast<int>(rng() % 60), "D1");
          writer->insert(key, ++nextRecno);
          model.insert({key, nextRecno});
        }
      }
      at = forward ? reader->next() : reader->prev();
      std::optional<std::uint32_t> expected;
      if (forward) {
        auto it = model.upper_bound(current);
        if (it != model.end()) current = *it, expected = it->second;
      } else {
        auto it = model.lower_bound(current);
        if (it != model.begin()) current = *std::prev(it), expected = current.second;
      }
      ASSERT_EQ(at, expected) << "step " << steps;
    }
    EXPECT_GT(steps, 100);
  }
}

TEST_F(NdxIndexTest, RebuildIsSeenByAnObjectOpenOnTheOldFile) {
  auto old = NdxIndex::build(file("X.NDX"), "CLAVE", KeyType::Character, 2, {{"AA", 1}});
  EXPECT_EQ(old->first(), 1u);
  NdxIndex::build(file("X.NDX"), "CLAVE", KeyType::Character, 2, {{"BB", 7}, {"AA", 8}});
  EXPECT_EQ(old->first(), 8u);
  EXPECT_EQ(old->next(), 7u);
  // No temporary files are left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1);
}

// A rebuild empties the file it replaces, so an object still holding that file learns of the
// rebuild from its next page read, whichever move it makes, and carries on in the new file.
TEST_F(NdxIndexTest, EveryMoveAfterARebuildByAnotherObjectLandsInTheNewFile) {
  struct Case {
    const char* move;
    std::function<std::optional<std::uint32_t>(NdxIndex&)> call;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"next", [](NdxIndex& ix) { return ix.next(); }, 9},
      {"prev", [](NdxIndex& ix) { return ix.prev(); }, 8},
      {"seek", [](NdxIndex& ix) { return ix.seek("AZ"); }, 8},
      {"first", [](NdxIndex& ix) { return ix.first(); }, 5},
      {"last", [](NdxIndex& ix) { return ix.last(); }, 6},
  };
  for (const Case& c : cases) {
    auto held = NdxIndex::build(file("X.NDX"), "CLAVE", KeyType::Character, 2,
                                {{"AA", 1}, {"BB", 2}, {"CC", 3}});
    ASSERT_EQ(held->seek("BB"), 2u) << c.move;
    int oldFile = ::open(file("X.NDX").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(oldFile, 0);
    NdxIndex::build(file("X.NDX"), "CLAVE", KeyType::Character, 2,
                    {{"A0", 5}, {"AA", 1}, {"AZ", 8}, {"BB", 2}, {"BC", 9}, {"CC", 3}, {"CD", 6}});
    struct stat st {};
    ASSERT_EQ(::fstat(oldFile, &st), 0);
    ::close(oldFile);
    EXPECT_EQ(st.st_size, 0) << c.move << ": the replaced file still holds pages";
    EXPECT_EQ(c.call(*held), c.expected) << c.move;
  }
}

TEST_F(NdxIndexTest, OpenOfAMissingFileIsNotFound) {
  try {
    NdxIndex::open(file("NONE.NDX"));
    FAIL() << "no error";
  } catch (const TableError& e) {
    EXPECT_EQ(e.kind(), TableError::Kind::NotFound);
  }
}

}  // namespace
