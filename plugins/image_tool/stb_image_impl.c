/* plugins/image_tool/stb_image_impl.c - stb_image's code, for builds whose
 * stb comes as the Debian package's headers alone (the Windows build); the
 * Linux build links the package's library instead. BMP and TGA only: the
 * other formats have their own decoders. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#include <stb/stb_image.h>
