/* The game a newcomer writes, with the mistakes the tests choose through
 * environment variables: ZT_LOAD lists what Init caches ("bitmap:PATH",
 * "font:PATH", "sound:PATH", separated by ';'), ZT_RATE is the audio rate
 * asked for, ZT_NULL names a required callback left null. */
#include <stdlib.h>
#include <string.h>

#include <zynor/zynor.h>

static ProgInterface prog;

static void Load(const char* item) {
    HostInterface* h = prog.host;
    if (strncmp(item, "bitmap:", 7) == 0) h->CacheBitmap(item + 7);
    if (strncmp(item, "font:", 5) == 0) h->CacheFont(item + 5);
    if (strncmp(item, "sound:", 6) == 0) h->CacheSound(item + 6);
}

static void Init(void) {
    const char* list = getenv("ZT_LOAD");
    char item[512];
    while (list && *list) {
        size_t n = strcspn(list, ";");
        if (n >= sizeof item) n = sizeof item - 1;
        memcpy(item, list, n);
        item[n] = '\0';
        Load(item);
        list += n;
        if (*list == ';') ++list;
    }
    prog.host->Log("newcomer: init done\n");
}

static void Frame(float seconds) { (void)seconds; }
static void Shutdown(void) { prog.host->Log("newcomer: shutdown\n"); }

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    const char* rate = getenv("ZT_RATE");
    const char* missing = getenv("ZT_NULL");
    strcpy(prog.title, "Newcomer");
    prog.params.videoWidth = 320;
    prog.params.videoHeight = 240;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = rate ? atoi(rate) : 44100;
    prog.params.audioChannels = 8;
    prog.Init = Init;
    prog.Frame = Frame;
    prog.Shutdown = Shutdown;
    if (missing && strstr(missing, "Init")) prog.Init = NULL;
    if (missing && strstr(missing, "Frame")) prog.Frame = NULL;
    if (missing && strstr(missing, "Shutdown")) prog.Shutdown = NULL;
    return &prog;
}
