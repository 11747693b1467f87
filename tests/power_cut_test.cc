// The power is cut the moment a save says " 保存成功", on a real ext4 file
// system mounted with noauto_da_alloc (so that ext4 does not flush a
// replacing file's bytes on its own). The disk image is copied as the cut
// leaves it, its journal is replayed, and singer.dat is read from the copy.
// The test needs root, a loop device and e2fsprogs. Where the machine lacks
// them, it is skipped and says why.
#include <errno.h>
#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/gbk.h"
#include "tests/roster_record.h"
#include "tests/run_program.h"
#include "tests/transcript.h"

namespace {

std::string tool(const char* name) {
  for (const char* folder : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"}) {
    std::string path = std::string(folder) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::string why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Attaches `image` to a free loop device that detaches itself once
// nothing holds it. Returns the device's descriptor, or -1 with the reason
// in `failure`.
int attach_loop(const std::string& image, std::string& failure) {
  int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
  if (control < 0) {
    failure = why("no /dev/loop-control");
    return -1;
  }
  int backing = open(image.c_str(), O_RDWR | O_CLOEXEC);
  int loop = -1;
  failure = backing < 0 ? why("cannot open the disk image") : "no free loop device";
  for (int tries = 0; tries < 10 && loop < 0 && backing >= 0; ++tries) {
    int number = ioctl(control, LOOP_CTL_GET_FREE);
    if (number < 0) {
      failure = why("no free loop device");
      break;
    }
    std::string device = "/dev/loop" + std::to_string(number);
    int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      failure = why(("cannot open " + device).c_str());
      break;  // as in a container that lacks the device's node
    }
    // The device is attached and set to clear itself in one step, so that
    // there is no moment at which it could be left attached for good.
    loop_config config{};
    config.fd = static_cast<std::uint32_t>(backing);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    if (ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
      loop = fd;
    } else {
      failure = why(("cannot attach " + device).c_str());
      close(fd);  // another program took it meanwhile, so try the next
    }
  }
  if (backing >= 0) close(backing);
  close(control);
  return loop;
}

// An image mounted at a folder, in a mount namespace of the test's own.
// If the test dies, the mount goes with it, and the loop device goes with
// the mount. Otherwise both go when this object does.
class mounted_image {
 public:
  // Returns an empty string once the image is mounted, or else the reason
  // why it could not be mounted.
  std::string mount(const std::string& image, const std::string& at) {
    if (unshare(CLONE_NEWNS) != 0) return why("cannot make a mount namespace");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return why("cannot make the mounts private");
    }
    std::string failure;
    loop_ = attach_loop(image, failure);
    if (loop_ < 0) return failure;
    std::string device = "/proc/self/fd/" + std::to_string(loop_);
    char name[64] = {};
    if (readlink(device.c_str(), name, sizeof name - 1) <= 0) return why("no loop device name");
    // A long commit interval, so that nothing reaches the disk except what
    // the program itself flushes.
    if (::mount(name, at.c_str(), "ext4", 0, "noauto_da_alloc,commit=300") != 0) {
      return why("cannot mount the ext4 image");
    }
    at_ = at;
    return "";
  }

  ~mounted_image() {
    if (!at_.empty() && umount2(at_.c_str(), 0) != 0) umount2(at_.c_str(), MNT_DETACH);
    if (loop_ >= 0) close(loop_);
  }

 private:
  std::string at_;
  int loop_ = -1;
};

program_run run_tool(const std::string& tool_path, std::vector<std::string> arguments,
                     const std::string& folder) {
  run_options options;
  options.folder = folder;
  options.arguments = std::move(arguments);
  return run_program(tool_path, "", options);
}

TEST(PowerCut, ASavedRosterOutlastsAPowerCutOnExt4) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to mount an ext4 image";
  std::string mkfs = tool("mkfs.ext4"), fsck = tool("e2fsck"), debugfs = tool("debugfs");
  if (mkfs.empty() || fsck.empty() || debugfs.empty()) {
    GTEST_SKIP() << "needs mkfs.ext4, e2fsck and debugfs (Debian: e2fsprogs)";
  }
  scratch_folder folder;
  std::string image = folder / "ext4.img", cut = folder / "cut.img", at = folder / "mounted";
  write_file(image, "");
  ASSERT_EQ(truncate(image.c_str(), 16 << 20), 0);
  ASSERT_EQ(mkdir(at.c_str(), 0755), 0);
  program_run made = run_tool(mkfs, {"-q", "-F", image}, folder.path());
  if (made.status != 0) GTEST_SKIP() << "mkfs.ext4 failed: " << made.errors;
  mounted_image mounted;
  if (std::string failure = mounted.mount(image, at); !failure.empty()) {
    GTEST_SKIP() << failure;
  }

  // First the previous roster is saved and put on the disk for good.
  const std::string saved = as_printed(gbk(" 保存成功\n"));
  program_run first = run_program(program_path(program_edition::dat), gbk("1 1 Ann 1\n6\n7"), at);
  ASSERT_NE(first.output.find(saved), std::string::npos);
  int root = open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(root, 0);
  ASSERT_EQ(syncfs(root), 0);
  close(root);

  // Then the new roster is saved, and the power is cut as soon as the
  // program has said that it saved.
  program_run second =
      run_program(program_path(program_edition::dat), gbk("1 2 Bob Bud 2 3\n6\n7"), at);
  write_file(cut, file_bytes(image));
  ASSERT_NE(second.output.find(saved), std::string::npos);

  program_run checked = run_tool(fsck, {"-f", "-y", cut}, folder.path());
  // e2fsck exits with 1 or 2 when it has mended errors.
  EXPECT_LT(checked.status, 4) << checked.output << checked.errors;
  program_run read = run_tool(debugfs, {"-R", "cat /singer.dat", cut}, folder.path());
  EXPECT_EQ(read.output, roster_record(0, "Bob", "2") + roster_record(0, "Bud", "3"))
      << read.errors;
}

}  // namespace
