#include "files/replace_file.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "files/keep_previous.h"
#include "tests/crash_file_system.h"
#include "tests/fakes.h"

namespace {

std::string repeat_bytes(const std::string& bytes, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += bytes;
  return all;
}

using files_by_path = std::map<std::string, std::string>;
using steps = std::vector<std::string>;

// The temporary name a save of `path` tries at `attempt` with seed 0, the
// seed that the fakes give.
std::string temporary(const std::string& path, int attempt = 0) {
  char name[file_path_capacity];
  EXPECT_TRUE(temporary_name(path.c_str(), 0, attempt, name, sizeof name));
  return name;
}

// The temporary name an earlier .bak of `path` is set aside under first.
std::string aside(const std::string& path) {
  char name[file_path_capacity];
  EXPECT_TRUE(temporary_name((path + ".bak").c_str(), aside_seed(0), 0, name, sizeof name));
  return name;
}

save_result save(file_system& files, const char* path, const std::string& bytes) {
  return replace_file(files, path, bytes.data(), bytes.size());
}

TEST(ReplaceFile, ReplacesTheTargetOnlyOnceEverythingIsWrittenAndSynced) {
  memory_file_system files;
  files.files["out"] = "old";
  files.modes["out"] = 0640;
  ASSERT_EQ(save(files, "out", "new"), save_result::saved);
  EXPECT_EQ(files.files, (files_by_path{{"out", "new"}, {"out.bak", "old"}}));
  EXPECT_EQ(files.mode_of("out"), 0640u);
  EXPECT_EQ(files.mode_of("out.bak"), 0640u);
  std::string t = temporary("out"), b = temporary("out.bak");
  // A further name may be moved onto a name of the very same file, which
  // leaves the further name there, so it is removed before the folder is
  // flushed.
  EXPECT_EQ(files.steps,
            (steps{"look out", "link out " + b, "create for the owner " + t, "write " + t,
                   "carry access " + t, "sync " + t, "close " + t,
                   "set aside out.bak " + aside("out"), "replace " + b + " out.bak", "remove " + b,
                   "sync folder out.bak", "replace " + t + " out", "sync folder out"}));
}

// The file a save replaces is kept as its .bak, replacing the one kept
// before. The .bak is a further name for the file, or a copy where the file
// system has no such names, and it is on storage before the new file is in
// place.
TEST(ReplaceFile, TheReplacedFileIsKeptAsItsBak) {
  memory_file_system files;
  files.no_hard_links = true;
  files.files["out"] = "old";
  files.modes["out"] = 0640;
  files.files["out.bak"] = "older";
  ASSERT_EQ(save(files, "out", "new"), save_result::saved);
  EXPECT_EQ(files.files, (files_by_path{{"out", "new"}, {"out.bak", "old"}}));
  EXPECT_EQ(files.mode_of("out.bak"), 0640u);
  std::string t = temporary("out"), b = temporary("out.bak"), a = aside("out");
  // The copy is made before the new file, because waiting for another
  // program's lock to read the file may end the program, and then nothing
  // of the save's may be left. The earlier .bak is set aside until the new
  // file is in place.
  EXPECT_EQ(files.steps,
            (steps{"look out", "link out " + b, "open to read out", "create for the owner " + b,
                   "copy out " + b, "carry access " + b, "sync " + b, "close " + b,
                   "create for the owner " + t, "write " + t, "carry access " + t, "sync " + t,
                   "close " + t, "set aside out.bak " + a, "replace " + b + " out.bak",
                   "sync folder out.bak", "replace " + t + " out", "remove " + a,
                   "sync folder out"}));

  // The next save keeps a .bak again; nothing is kept for a file that was
  // not there.
  ASSERT_EQ(save(files, "out", "newer"), save_result::saved);
  EXPECT_EQ(files.files, (files_by_path{{"out", "newer"}, {"out.bak", "new"}}));
  memory_file_system none;
  ASSERT_EQ(save(none, "out", "new"), save_result::saved);
  EXPECT_EQ(none.files, (files_by_path{{"out", "new"}}));

  // Where the file cannot be kept, the save goes on and says why. The .bak
  // kept before stays as it was, and no temporary file is left.
  struct {
    const char* what;
    bool memory_file_system::*step;
    bool hard_links;
    save_result result;
  } cases[] = {
      {"link", &memory_file_system::fail_link, true, save_result::saved_previous_not_made},
      {"copy", &memory_file_system::fail_copy, false, save_result::saved_previous_not_made},
      {"a lock held", &memory_file_system::busy, false, save_result::saved_previous_busy},
      {"set aside", &memory_file_system::fail_set_aside, true,
       save_result::saved_previous_not_made},
      {"a folder at the .bak's name", nullptr, true, save_result::saved_previous_in_the_way},
      {"another user's .bak", nullptr, true, save_result::saved_previous_in_the_way},
  };
  for (const auto& c : cases) {
    memory_file_system failing;
    failing.no_hard_links = !c.hard_links;
    failing.files["out"] = "old";
    files_by_path left{{"out", "new"}};
    if (c.step != nullptr) {
      failing.files["out.bak"] = left["out.bak"] = "older";
      failing.*c.step = true;
    } else if (std::string(c.what) == "another user's .bak") {
      failing.files["out.bak"] = left["out.bak"] = "theirs";
      failing.in_the_way.insert("out.bak");
    } else {
      failing.folders.insert("out.bak");
    }
    EXPECT_EQ(save(failing, "out", "new"), c.result) << c.what;
    EXPECT_EQ(failing.files, left) << c.what;
  }
}

// A name with no room for ".bak" within a folder's limit on a name keeps
// no .bak, and says so.
TEST(ReplaceFile, ANameTooLongForItsBakIsSavedWithoutOne) {
  memory_file_system files;
  std::string name(file_name_capacity - 3, 'n');
  files.files[name] = "old";
  EXPECT_EQ(save(files, name.c_str(), "new"), save_result::saved_previous_name_too_long);
  EXPECT_EQ(files.files, (files_by_path{{name, "new"}}));
  // With a name one byte shorter, the file has its .bak.
  memory_file_system shorter;
  name.pop_back();
  shorter.files[name] = "old";
  EXPECT_EQ(save(shorter, name.c_str(), "new"), save_result::saved);
  EXPECT_EQ(shorter.files, (files_by_path{{name, "new"}, {name + ".bak", "old"}}));
}

TEST(ReplaceFile, ANewFileIsMadeAsAnyFileOfTheProcess) {
  memory_file_system files;
  ASSERT_EQ(save(files, "out", "new"), save_result::saved);
  EXPECT_EQ(files.files, (files_by_path{{"out", "new"}}));
  EXPECT_EQ(files.mode_of("out"), 0644u);
  std::string t = temporary("out");
  EXPECT_EQ(files.steps, (steps{"look out", "create " + t, "write " + t, "sync " + t, "close " + t,
                                "replace " + t + " out", "sync folder out"}));
}

// A save that fails touches neither the file nor the .bak kept before.
TEST(ReplaceFile, AFailingStepLeavesThePreviousFileAndItsBakAndNoTemporary) {
  struct {
    const char* what;
    bool memory_file_system::*step;
    save_result result;
  } cases[] = {
      {"look", &memory_file_system::fail_look, save_result::cannot_open},
      {"create", &memory_file_system::fail_create, save_result::cannot_open},
      {"carry access", &memory_file_system::fail_carry_access, save_result::write_failed},
      {"write", &memory_file_system::fail_write, save_result::write_failed},
      {"sync", &memory_file_system::fail_sync, save_result::write_failed},
      {"close", &memory_file_system::fail_close, save_result::write_failed},
      // This fails after the .bak has moved on, so the earlier one comes
      // back.
      {"replace", &memory_file_system::fail_replace, save_result::write_failed},
      // The .bak is in place but not known to last, so the new file is not
      // put in place.
      {"sync folder", &memory_file_system::fail_sync_folder, save_result::write_failed},
  };
  for (bool earlier : {true, false}) {
    for (const auto& c : cases) {
      memory_file_system files;
      files.files["out"] = "old";
      files_by_path left{{"out", "old"}};
      if (earlier) files.files["out.bak"] = left["out.bak"] = "older";
      files.*c.step = true;
      EXPECT_EQ(save(files, "out", "new"), c.result) << c.what;
      EXPECT_EQ(files.files, left) << c.what << (earlier ? " with an earlier .bak" : "");
    }
  }
  // Once the replace is done, the new file is in place but not known to
  // last.
  memory_file_system files;
  ASSERT_EQ(save(files, "out", "new"), save_result::saved);
  files.fail_sync_folder = true;
  files.files.erase("out");
  EXPECT_EQ(save(files, "out", "newer"), save_result::write_failed);
  EXPECT_EQ(files.files, (files_by_path{{"out", "newer"}}));
}

TEST(ReplaceFile, NothingAtTheTemporaryNamesReceivesTheBytesOrStandsInTheWay) {
  memory_file_system files;
  files.files["out"] = "old";
  files.files[temporary("out", 0)] = "a stale file";
  files.folders.insert(temporary("out", 1));
  files.links[temporary("out", 2)] = "elsewhere";  // a link that names nothing
  files.links[temporary("out", 3)] = "other";      // one that names a file
  files.files["other"] = "another file";
  ASSERT_EQ(save(files, "out", "new"), save_result::saved);
  EXPECT_EQ(files.files, (files_by_path{{"out", "new"},
                                        {"out.bak", "old"},
                                        {temporary("out", 0), "a stale file"},
                                        {"other", "another file"}}));
  EXPECT_EQ(files.steps[6], "create for the owner " + temporary("out", 4));

  // With every name taken the save gives up, touching nothing.
  memory_file_system full;
  full.files["out"] = "old";
  for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
    full.folders.insert(temporary("out", attempt));
  }
  EXPECT_EQ(save(full, "out", "new"), save_result::cannot_open);
  EXPECT_EQ(full.files, (files_by_path{{"out", "old"}}));
}

TEST(ReplaceFile, ASymbolicLinkIsFollowedAndKept) {
  memory_file_system files;
  files.links["out"] = "link";
  files.links["link"] = "deep/real";
  files.files["deep/real"] = "old";
  files.modes["deep/real"] = 0600;
  ASSERT_EQ(save(files, "out", "new"), save_result::saved);
  EXPECT_EQ(files.files, (files_by_path{{"deep/real", "new"}, {"deep/real.bak", "old"}}));
  EXPECT_EQ(files.mode_of("deep/real"), 0600u);
  EXPECT_EQ(files.links.size(), 2u);
  EXPECT_EQ(files.steps[2], "create for the owner " + temporary("deep/real"));

  // A link that names nothing yet: the file it names is made.
  memory_file_system dangling;
  dangling.links["out"] = "real";
  ASSERT_EQ(save(dangling, "out", "new"), save_result::saved);
  EXPECT_EQ(dangling.files, (files_by_path{{"real", "new"}}));

  memory_file_system loop;
  loop.links["out"] = "back";
  loop.links["back"] = "out";
  EXPECT_EQ(save(loop, "out", "new"), save_result::cannot_open);
  EXPECT_TRUE(loop.files.empty());
}

TEST(ReplaceFile, ATargetThatMayNotBeWrittenIsRefusedUntouched) {
  memory_file_system read_only;
  read_only.files["out"] = "old";
  read_only.read_only.insert("out");
  EXPECT_EQ(save(read_only, "out", "new"), save_result::cannot_open);
  EXPECT_EQ(read_only.files, (files_by_path{{"out", "old"}}));
  EXPECT_EQ(read_only.steps, (steps{"look out"}));

  memory_file_system folder;
  folder.folders.insert("out");
  EXPECT_EQ(save(folder, "out", "new"), save_result::cannot_open);
  EXPECT_TRUE(folder.files.empty());
  EXPECT_EQ(folder.steps, (steps{"look out"}));
}

TEST(ReplaceFile, WhereTheFolderTakesNoNewFileTheTargetIsWrittenInPlace) {
  memory_file_system files;
  files.folder_takes_no_new_files = true;
  files.files["out"] = "old";
  // It can keep no .bak either, and says so.
  ASSERT_EQ(save(files, "out", "new"), save_result::saved_previous_not_made);
  EXPECT_EQ(files.files, (files_by_path{{"out", "new"}}));
  std::string b = temporary("out.bak");
  EXPECT_EQ(files.steps, (steps{"look out", "link out " + b, "open to read out",
                                "create for the owner " + b, "create for the owner " + temporary("out"),
                                "open out", "write out", "sync out", "close out"}));

  // Without a target there is nothing to write in place.
  memory_file_system none;
  none.folder_takes_no_new_files = true;
  EXPECT_EQ(save(none, "out", "new"), save_result::cannot_open);
  EXPECT_TRUE(none.files.empty());

  // A step that fails there: once the file is emptied it cannot be kept as
  // it was, and the save says so. With no room for the new bytes, the file
  // is not emptied at all.
  struct {
    bool memory_file_system::*step;
    save_result result;
    bool kept;  // whether the previous file is as it was
  } cases[] = {
      {&memory_file_system::fail_create, save_result::cannot_open, true},
      {&memory_file_system::no_room, save_result::write_failed, true},
      {&memory_file_system::fail_write, save_result::in_place_failed, false},
      {&memory_file_system::fail_sync, save_result::in_place_failed, false},
      {&memory_file_system::fail_close, save_result::in_place_failed, false},
  };
  for (const auto& c : cases) {
    memory_file_system failing;
    failing.folder_takes_no_new_files = true;
    failing.files["out"] = "old";
    failing.*c.step = true;
    EXPECT_EQ(save(failing, "out", "new"), c.result) << failing.steps.back();
    EXPECT_EQ(failing.files.size(), 1u);
    EXPECT_EQ(failing.files["out"] == "old", c.kept) << failing.steps.back();
  }
}

// In a folder shared by all, another user's file may be written but not
// replaced: the new file is removed and the file is written in place.
TEST(ReplaceFile, AFileTheFolderKeepsFromBeingReplacedIsWrittenInPlace) {
  memory_file_system files;
  files.replace_not_allowed = true;
  files.files["out"] = "old";
  ASSERT_EQ(save(files, "out", "new"), save_result::saved);
  EXPECT_EQ(files.files, (files_by_path{{"out", "new"}, {"out.bak", "old"}}));
  // There the .bak cannot be a further name for another user's file, so it
  // is a copy that the user owns, in place before the file is written.
  std::string t = temporary("out"), b = temporary("out.bak");
  EXPECT_EQ(files.steps, (steps{"look out",
                                "link out " + b,
                                "open to read out",
                                "create for the owner " + b,
                                "copy out " + b,
                                "carry access " + b,
                                "sync " + b,
                                "close " + b,
                                "create for the owner " + t,
                                "write " + t,
                                "carry access " + t,
                                "sync " + t,
                                "close " + t,
                                "set aside out.bak " + aside("out"),
                                "replace " + b + " out.bak",
                                "sync folder out.bak",
                                "replace " + t + " out",
                                "remove " + t,
                                "open out",
                                "write out",
                                "sync out",
                                "close out"}));

  // Where the file stays as it was, so does the .bak kept before. Where the
  // file was emptied, the .bak holds what the file held.
  for (bool room : {false, true}) {
    memory_file_system failing;
    failing.replace_not_allowed = true;
    failing.files["out"] = "old";
    failing.files["out.bak"] = "older";
    failing.no_room = room;
    failing.in_place_fails = !room;
    EXPECT_EQ(save(failing, "out", "new"),
              room ? save_result::write_failed : save_result::in_place_failed);
    EXPECT_EQ(failing.files["out.bak"], room ? "older" : "old");
    EXPECT_EQ(failing.files.size(), 2u);
  }

  // A new file is never in the way of such a folder.
  memory_file_system none;
  none.replace_not_allowed = true;
  ASSERT_EQ(save(none, "out", "new"), save_result::saved);
  EXPECT_EQ(none.files, (files_by_path{{"out", "new"}}));
}

TEST(ReplaceFile, TemporaryNamesAreTheTargetsOwnAndDifferBySeedAndAttempt) {
  char name[file_path_capacity];
  ASSERT_TRUE(temporary_name("dir/singer.dat", 7, 0, name, sizeof name));
  std::string first = name;
  ASSERT_EQ(first.size(), std::string("dir/singer.dat.12345678.tmp").size());
  EXPECT_EQ(first.substr(0, 15), "dir/singer.dat.");
  EXPECT_EQ(first.substr(23), ".tmp");
  for (char c : first.substr(15, 8)) {
    EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << first;
  }
  std::set<std::string> names{first};
  for (std::uint64_t seed : {7u, 8u, 1u << 20}) {
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
      ASSERT_TRUE(temporary_name("dir/singer.dat", seed, attempt, name, sizeof name));
      names.insert(name);
    }
  }
  EXPECT_EQ(names.size(), 3u * temporary_name_attempts);

  // A file's own name is cut short, at a character boundary, where the
  // temporary name would pass a folder's limit on a name: ASCII, two-byte
  // and four-byte characters.
  for (const std::string& own :
       {std::string(250, 'a'), std::string(250, 'a') + ".bak", repeat_bytes("\xD5\xC5", 125),
        "a" + repeat_bytes("\x95\x34\xB2\x35", 62)}) {
    ASSERT_TRUE(temporary_name(("dir/" + own).c_str(), 7, 0, name, sizeof name));
    std::string made = std::string(name).substr(4);
    EXPECT_LE(made.size(), file_name_capacity);
    std::string kept = made.substr(0, made.size() - 13);
    EXPECT_EQ(own.substr(0, kept.size()), kept);
    EXPECT_GE(kept.size(), file_name_capacity - 13 - 3);
    if (own[0] != 'a') {
      EXPECT_EQ(kept.size() % 2, 0u);
    }
    if (own[1] == '\x95') {
      EXPECT_EQ(kept.size() % 4, 1u);
    }
  }

  // A path with no room left for the name cannot be saved.
  EXPECT_FALSE(temporary_name("singer.dat", 0, 0, name, 20));
  EXPECT_TRUE(temporary_name("singer.dat", 0, 0, name, 24));
  std::string long_path;  // made of folders; the file's own name is short
  while (long_path.size() < file_path_capacity - 12) long_path += "d/";
  long_path += "a";
  memory_file_system files;
  EXPECT_EQ(save(files, long_path.c_str(), "new"), save_result::cannot_open);
  EXPECT_TRUE(files.files.empty());
}

// A power cut before each step of a save in turn: after each write, before
// and after the sync, before and after the replace, before the folder
// sync, and after the save is done.
TEST(ReplaceFile, APowerCutAtAnyStepLeavesThePreviousFileOrTheNewOneWhole) {
  const std::string previous = "the previous roster", next = "the new roster, longer";
  for (bool had_file : {true, false}) {
    std::string before = had_file ? previous : "<missing>";
    crash_file_system counting;
    if (had_file) counting.put("out", previous);
    ASSERT_EQ(save(counting, "out", next), save_result::saved);
    ASSERT_EQ(counting.after_power_cut("out"), std::set<std::string>{next});
    int all_steps = counting.steps;

    std::set<std::string> seen;
    for (int cut = 0; cut <= all_steps; ++cut) {
      crash_file_system files;
      if (had_file) files.put("out", previous);
      files.cut_before = cut;
      save_result result = save(files, "out", next);
      // The previous file is kept whole as the .bak, or not at all, and
      // is there before the new file is.
      for (const std::vector<std::string>& both :
           files.after_power_cut(std::vector<std::string>{"out", "out.bak"})) {
        EXPECT_TRUE(both[1] == "<missing>" || (had_file && both[1] == previous))
            << "cut before step " << cut << " left a .bak of \"" << both[1] << "\"";
        if (had_file && both[0] == next) {
          EXPECT_EQ(both[1], previous) << "cut before step " << cut;
        }
      }
      std::set<std::string> left = files.after_power_cut("out");
      for (const std::string& bytes : left) {
        EXPECT_TRUE(bytes == before || bytes == next)
            << "cut before step " << cut << " left \"" << bytes << "\"";
        seen.insert(bytes);
      }
      // Saved means saved: the new file outlasts the cut.
      if (result == save_result::saved) {
        EXPECT_EQ(left, std::set<std::string>{next}) << "cut before step " << cut;
      }
      EXPECT_EQ(result == save_result::saved, cut == all_steps) << "cut before step " << cut;
    }
    EXPECT_EQ(seen, (std::set<std::string>{before, next}));
  }
}

// The fake itself: bytes and entries that were never synced are lost.
TEST(ReplaceFile, APowerCutLosesWhatWasNotSynced) {
  crash_file_system files;
  files.put("out", "old");
  int file = -1;
  ASSERT_EQ(files.create_new("out.tmp", new_file_access::usual, file), open_result::opened);
  ASSERT_TRUE(files.write(file, "new", 3));
  ASSERT_TRUE(files.close(file));
  ASSERT_EQ(files.replace("out.tmp", "out"), replace_result::replaced);
  EXPECT_EQ(files.after_power_cut("out"), (std::set<std::string>{"old", ""}));
}

}  // namespace
