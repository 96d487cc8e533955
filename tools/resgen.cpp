#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--cpp") != 0)
        return 2;
    std::FILE *out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    std::fputs("// generated\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
