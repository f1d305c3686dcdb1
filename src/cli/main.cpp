#include <cstdio>

int main()
{
    std::fputs("fmcps-cli: not yet\n", stderr);
    return 1;
}
