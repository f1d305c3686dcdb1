#pragma once

class QLockFile;

// What TakeLockFile made of a lock.
enum class LockClaim {
    Taken,     // the QLockFile holds it now
    Held,      // a live process holds it
    Blocked,   // no lock can be made or cleared there (a folder that cannot be written, a full disk)
    NotALock,  // something that is no lock file stands at its path and cannot be removed
};

// Takes `lock`, waiting up to `waitMs` milliseconds for a live holder to let
// it go. Sounder than QLockFile::tryLock about what it finds at the lock's
// path: a lock file that is empty or garbled (a crash or a full disk while it
// was written) names no process to ask, and is stale unless a live process
// holds it open and locked, as every holder of a QLockFile does, or it was
// written within the last two seconds (it may be a lock being made); a FIFO,
// a link or an empty folder standing there is removed and never opened
// (QLockFile would read a FIFO and wait for ever).
LockClaim TakeLockFile(QLockFile &lock, int waitMs);
