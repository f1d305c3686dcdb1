#pragma once

#include <csignal>
#include <sys/resource.h>

// While alive, no file of this process may grow past `bytes`: writes beyond it
// fail with EFBIG as on a full disk, for root too. SIGXFSZ is ignored meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set (the test should fail then).
    bool active() const { return m_active; }

private:
    struct rlimit m_saved {};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_active = false;
};
