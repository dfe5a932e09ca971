// CI's check that a program built on the installed library can read a form
// file naming library classes its own code never names: each class named on
// the command line is registered, and each object of the form file was made
// with the class the file names. Exit 0 when all are.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: form-classes FORM.txt CLASS...\n");
        return 2;
    }
    int missing = 0;
    for (int i = 2; i < argc; ++i)
        if (!kx::GetClass(argv[i])) {
            std::fprintf(stderr, "form-classes: class %s is not registered\n", argv[i]);
            ++missing;
        }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::unique_ptr<kx::TComponent> root(kx::TextToComponent(text));
        std::printf("form-classes: %s read as %s with %d components:", argv[1], root->ClassName().c_str(),
                    int(root->ComponentCount()));
        for (kx::Integer i = 0; i < root->ComponentCount(); ++i)
            std::printf(" %s", root->Components(i)->ClassName().c_str());
        std::printf("\n");
        root.reset();
        kx::ResetApplication();
    } catch (kx::Exception& e) {
        std::fprintf(stderr, "form-classes: %s\n", e.Message().c_str());
        return 1;
    }
    return missing == 0 ? 0 : 1;
}
