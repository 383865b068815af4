#include "platform/UserFiles.h"

#if ! (JUCE_LINUX || JUCE_MAC || JUCE_BSD)
#error "UserFiles is written for POSIX systems"
#endif

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFiles
{
namespace
{
    constexpr int maxLinkHops = 40;   // as the kernel's own limit
    constexpr size_t chunkBytes = 64 * 1024;

    /** Closes a descriptor when it goes. */
    struct Descriptor
    {
        explicit Descriptor (int newFd) noexcept : fd (newFd) {}
        ~Descriptor()
        {
            if (fd >= 0)
                ::close (fd);
        }
        bool closeNow() noexcept
        {
            const bool ok = ::close (fd) == 0;
            fd = -1;
            return ok;
        }
        int fd;
        JUCE_DECLARE_NON_COPYABLE (Descriptor)
    };

    const char* pathOf (const juce::File& file) { return file.getFullPathName().toRawUTF8(); }

    /** Opens a file for reading without blocking, and only when it is a regular file before and
        after the open; -1 with the reason otherwise. */
    int openRegularForReading (const juce::File& file, struct stat& info, ReadOutcome& outcome)
    {
        if (file.getFullPathName().isEmpty() || ::stat (pathOf (file), &info) != 0)
        {
            outcome = (file.getFullPathName().isEmpty() || errno == ENOENT || errno == ENOTDIR)
                          ? ReadOutcome::missing
                          : ReadOutcome::unreadable;
            return -1;
        }
        if (! S_ISREG (info.st_mode))   // never opened: a pipe would block, a device might never end
        {
            outcome = ReadOutcome::notRegular;
            return -1;
        }

        // O_NONBLOCK: should a pipe have been put there since, opening it returns at once.
        const int fd = ::open (pathOf (file), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
        {
            outcome = errno == ENOENT ? ReadOutcome::missing : ReadOutcome::unreadable;
            return -1;
        }
        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        {
            outcome = ReadOutcome::notRegular;
            ::close (fd);
            return -1;
        }
        outcome = ReadOutcome::read;
        return fd;
    }

    /** Reads up to numBytes; fewer only at the end of the file. -1 on an error. */
    ssize_t readSome (int fd, void* buffer, size_t numBytes)
    {
        size_t done = 0;
        while (done < numBytes)
        {
            const auto n = ::read (fd, static_cast<char*> (buffer) + done, numBytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += (size_t) n;
        }
        return (ssize_t) done;
    }

    bool writeAll (int fd, const void* data, size_t numBytes)
    {
        size_t done = 0;
        while (done < numBytes)
        {
            const auto n = ::write (fd, static_cast<const char*> (data) + done, numBytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += (size_t) n;
        }
        return true;
    }

    /** A new file in folder that nobody else has, opened for writing; -1 when none can be made. */
    int createTemporary (const juce::File& folder, const juce::String& stem, mode_t mode, juce::File& made)
    {
        // Hidden and ending in .tmp, so that no scan for presets takes a half-written one; short, so
        // that it fits where the longest names do.
        for (int attempt = 0; attempt < 16; ++attempt)
        {
            made = folder.getChildFile ("." + stem.substring (0, 40) + "-"
                                        + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                        + ".tmp");
            const int fd = ::open (pathOf (made), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        return -1;
    }

    bool lacksWritePermission (const juce::File& file, const struct stat& info)
    {
        // No write bit at all is the user's way of saying "keep this", also for root, whom
        // access() would let write.
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access (pathOf (file), W_OK) != 0;
    }

    /** A folder made read-only is kept so too: nothing is made or replaced in it. */
    bool folderLacksWritePermission (const juce::File& folder)
    {
        struct stat info
        {};
        return ::stat (pathOf (folder), &info) == 0 && lacksWritePermission (folder, info);
    }
}   // namespace

ReadOutcome readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    struct stat info
    {};
    ReadOutcome outcome;
    Descriptor in (openRegularForReading (file, info, outcome));
    if (in.fd < 0)
        return outcome;
    if (info.st_size > maxBytes)
        return ReadOutcome::tooLarge;

    // One byte past the limit: a file that grew since the check is refused without being read whole.
    const auto limit = (size_t) maxBytes + 1;
    bytes.setSize (juce::jmin (limit, (size_t) info.st_size + 1));
    size_t total = 0;
    for (;;)
    {
        if (total == bytes.getSize())
            bytes.setSize (juce::jmin (limit, total * 2 + chunkBytes));
        const auto n = readSome (in.fd, static_cast<char*> (bytes.getData()) + total, bytes.getSize() - total);
        if (n < 0)
        {
            bytes.reset();
            return ReadOutcome::unreadable;
        }
        total += (size_t) n;
        if (total > (size_t) maxBytes)
        {
            bytes.reset();
            return ReadOutcome::tooLarge;
        }
        if (total < bytes.getSize())
            break;   // the end of the file
    }
    bytes.setSize (total);
    return ReadOutcome::read;
}

bool isRegularFile (const juce::File& file)
{
    struct stat info
    {};
    return file.getFullPathName().isNotEmpty() && ::stat (pathOf (file), &info) == 0 && S_ISREG (info.st_mode);
}

bool isReadOnly (const juce::File& file)
{
    const auto target = resolveLinks (file);
    struct stat info
    {};
    return target != juce::File() && ::stat (pathOf (target), &info) == 0 && S_ISREG (info.st_mode)
           && (lacksWritePermission (target, info) || folderLacksWritePermission (target.getParentDirectory()));
}

juce::File resolveLinks (const juce::File& file)
{
    auto path = file.getFullPathName();
    if (path.isEmpty())
        return {};

    for (int hop = 0; hop < maxLinkHops; ++hop)
    {
        struct stat info
        {};
        if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return juce::File (path);

        char target[PATH_MAX];
        const auto length = ::readlink (path.toRawUTF8(), target, sizeof (target));
        if (length <= 0 || (size_t) length >= sizeof (target)
            || ! juce::CharPointer_UTF8::isValidString (target, (int) length))
            return {};   // a target that can't be named here: nowhere safe to write

        const auto next = juce::String::fromUTF8 (target, (int) length);
        path = next.startsWithChar ('/') ? next : juce::File (path).getParentDirectory().getFullPathName() + "/" + next;
    }
    return {};   // a loop
}

WriteOutcome replaceContent (const juce::File& file, const void* data, size_t numBytes, juce::String* reason)
{
    const auto outcome = [reason] (WriteOutcome result, const char* why) {
        if (reason != nullptr)
            *reason = why;
        return result;
    };
    const auto systemFailure = [&outcome] (int error) {
        return outcome (error == EROFS ? WriteOutcome::readOnly : WriteOutcome::failed, std::strerror (error));
    };

    const auto target = resolveLinks (file);
    if (target == juce::File())
        return outcome (WriteOutcome::failed, "a chain of links that doesn't end");

    struct stat info
    {};
    const bool replacing = ::stat (pathOf (target), &info) == 0;
    const int statError = replacing ? 0 : errno;
    if (replacing && ! S_ISREG (info.st_mode))
        return outcome (WriteOutcome::notRegular, "not a regular file");
    if ((replacing && lacksWritePermission (target, info)) || folderLacksWritePermission (target.getParentDirectory()))
        return outcome (WriteOutcome::readOnly, "read-only");
    if (! replacing && statError != ENOENT)
        return systemFailure (statError);

    juce::File temporary;
    Descriptor out (createTemporary (target.getParentDirectory(), target.getFileNameWithoutExtension(),
                                     replacing ? (mode_t) 0600 : (mode_t) 0666, temporary));
    if (out.fd < 0)
        return systemFailure (errno);

    int error = 0;
    const auto step = [&error] (bool done) {
        if (! done && error == 0)
            error = errno != 0 ? errno : EIO;
        return done;
    };
    errno = 0;
    bool ok = step (writeAll (out.fd, data, numBytes));
    if (ok && replacing)
    {
        ok = step (::fchmod (out.fd, info.st_mode & 07777) == 0);
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid())
        {
            // Only root may give the file back to its owner; failing that, the content matters more.
            [[maybe_unused]] const int given = ::fchown (out.fd, info.st_uid, info.st_gid);
        }
    }
    ok = ok && step (::fsync (out.fd) == 0);
    ok = step (out.closeNow()) && ok;
    ok = ok && step (::rename (pathOf (temporary), pathOf (target)) == 0);
    if (! ok)
    {
        ::unlink (pathOf (temporary));
        return systemFailure (error);
    }
    return outcome (WriteOutcome::written, "");
}

WriteOutcome writeXml (const juce::XmlElement& document, const juce::File& file, juce::String* reason)
{
    juce::MemoryOutputStream text;
    document.writeTo (text, juce::XmlElement::TextFormat());
    return replaceContent (file, text.getData(), text.getDataSize(), reason);
}

bool copyRegularFile (const juce::File& source, const juce::File& newFile)
{
    struct stat info
    {};
    ReadOutcome outcome;
    Descriptor in (openRegularForReading (source, info, outcome));
    if (in.fd < 0 || newFile.getFullPathName().isEmpty())
        return false;

    Descriptor out (::open (pathOf (newFile), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600));
    if (out.fd < 0)
        return false;

    juce::HeapBlock<char> buffer (chunkBytes);
    bool ok = true;
    for (;;)
    {
        const auto n = readSome (in.fd, buffer.get(), chunkBytes);
        if (n < 0 || ! writeAll (out.fd, buffer.get(), (size_t) n))
        {
            ok = false;
            break;
        }
        if ((size_t) n < chunkBytes)
            break;
    }
    ok = ok && ::fchmod (out.fd, info.st_mode & 0777) == 0 && ::fsync (out.fd) == 0;
    ok = out.closeNow() && ok;
    if (! ok)
        ::unlink (pathOf (newFile));
    return ok;
}
juce::File backUp (const juce::File& file)
{
    const auto backup = file.getSiblingFile (file.getFileName() + ".bak").getNonexistentSibling (false);
    return copyRegularFile (file, backup) ? backup : juce::File();
}
}   // namespace UserFiles
