// platform/posix/os_file.cpp - what the host needs to notice that a file changed:
// its identity, size and last change. Any thread.
#include "platform/os.h"

#include <sys/stat.h>

namespace zyn::plat {

FileStamp StampFile(const std::string& path) {
    FileStamp stamp;
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) return stamp;  // follows links: the file loaded
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(info.st_dev);
    stamp.inode = static_cast<uint64_t>(info.st_ino);
    stamp.sizeBytes = static_cast<uint64_t>(info.st_size);
    stamp.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return stamp;
}

}  // namespace zyn::plat
