#include "desktop/run.hpp"

int main(int argc, char** argv) {
  vantor::desktop::app_main(argc, argv);
}
