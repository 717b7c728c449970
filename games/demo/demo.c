/* The demo game: a showcase of every service the host gives a game, written
 * only against include/zynor/. Every picture, descriptor, font and sound it
 * opens was made by the build (make_demo_assets.cpp).
 * Keys: see the help lines at the bottom of the screen. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <zynor/zynor.h>

#define MAX_SPARKS 96
#define WATCHED 9
#define MUSIC_LISTS 2

/* Position in pixels, velocity in pixels a second and life in seconds left. A spark with life at
   or below zero is a free slot, so the zeroed array starts out empty. */
typedef struct Spark {
    float x, y, vx, vy, life;
} Spark;

/* The blend modes, each shown with a sprite, a half-transparent fill and a line. */
static const struct {
    const char* name;
    /* Passed to SetBlendMode as a pair. The numbers in name repeat them for the screen, so the two
       have to change together. */
    int mode, variant;
} kModes[] = {
    {"box (0,0)", 0, 0},   {"none (0,1)", 0, 1},       {"copy (1,0)", 1, 0},
    {"add (1,1)", 1, 1},   {"scaled add (2,1)", 2, 1}, {"alpha (2,4)", 2, 4},
};

/* Key '1' picks the first entry, '2' the second and so on; OnEvent takes its key range from the
   length of this array. */
static const char* const kCursors[] = {"FINGER_POINT", "ARROW", "CROSS", "IBEAM", "WAIT"};

/* State words shown on screen: keys by virtual-key code, then the mouse buttons. */
static const struct {
    const char* name;
    int index;
} kWatched[WATCHED] = {
    {"left", KEY_LEFT},   {"right", KEY_RIGHT},  {"up", KEY_UP},         {"down", KEY_DOWN}, {"space", KEY_SPACE},
    {"mouse L", MOUSE_LEFT}, {"R", MOUSE_RIGHT}, {"M", MOUSE_MIDDLE},    {"esc", KEY_ESCAPE},
};

static ProgInterface prog;
static HostInterface* host;
static BitmapFont* font;   /* font file: the first font cached, so also the console's */
static BitmapFont* small;  /* text descriptor with a marker image */
static Surface* ship;
static Surface* glow;
static Surface* tiles;
static Surface* spin;      /* animation */
static Spark sparks[MAX_SPARKS];
static int nextSpark;
static int words[WATCHED];
static int cursor;
static char typed[48];
static float elapsed;
static float spinX = 560.0f, spinY = 96.0f;
static float shipX, shipY;            /* at the mouse, or flown by a pad's stick */
static float lastMouseX, lastMouseY;
static int frames;

/* Sound: effects through the host's cache and PlaySound, the rest through
 * the mixer's own table (null when the host has no mixer). */
static AudioInterface* audio;
static SoundEntry* clickSound;
static SoundEntry* sparkSound;
static SoundEntry* tickSound;
static Sample* ambience;
/* An entry is null when its list could not be built, so it is tested before being played. */
static Sample* music[MUSIC_LISTS];
static const char* const kMusicNames[MUSIC_LISTS] = {"calm", "lively"};
static int musicList;
/* Channel ids from SOMX_Play; 0 stands for nothing started yet or stopped by StopMusic. */
static int32_t musicId, ambienceId;

/* A dynamic segment list in a named null sample: segments of one channel
 * count, played in order and again from the first. Null when none loaded. */
static Sample* BuildMusicList(const char* name, const char* const* files, int count, int32_t loadFlags) {
    Sample* list = audio->SOMX_LoadSample(name, SAMPLE_LOAD_NULL);
    int i, n = 0;
    if (!list->name) return NULL; /* the sample table is full */
    /* n counts the segments kept and i the files tried. If the first of three files fails, the
       other two become segments 0 and 1, with no gap. */
    for (i = 0; i < count && n < 32; ++i) {
        Sample* segment = audio->SOMX_LoadSample(files[i], loadFlags);
        if (segment->kind != SAMPLE_PCM && segment->kind != SAMPLE_STREAM) continue; /* failed: silent */
        if (n == 0) {
            /* The first segment that loads sets the list's channel count and rate; a later one
               with another channel count is left out. */
            list->channels = segment->channels;
            list->rate = segment->rate;
        } else if (segment->channels != list->channels) {
            continue;
        }
        list->segments[n++] = segment;
    }
    if (n == 0) return NULL;
    list->segmentCount = n;
    /* The kind changes last, once the segments and their count are in place; with nothing loaded
       the function returns before this and the sample stays a null one. */
    list->kind = SAMPLE_DYNAMIC;
    return list;
}

static void LoadSounds(void) {
    static const char* const calm[] = {"calm_0.ogg", "calm_1.ogg", "calm_2.ogg"};
    static const char* const lively[] = {"lively_0.ogg", "lively_1.ogg"};
    clickSound = host->CacheSound("click.wav");
    sparkSound = host->CacheSound("spark.wav");
    tickSound = host->CacheSound("tick.wav");
    audio = (AudioInterface*)host->Query("SOMX", "GetInterface");
    /* An interface of another version is treated like no mixer, as its function table may not
       match this header. The effects cached above still play, since they go through the host. */
    if (audio && audio->version != AUDIO_INTERFACE_VERSION) audio = NULL;
    if (!audio) {
        host->Log("demo: no mixer, so no music\n");
        return;
    }
    /* The ambience streams from its compressed file; so does the lively
     * music, while the calm music is decoded to PCM when loaded. */
    ambience = audio->SOMX_LoadSample("ambience.ogg", SAMPLE_LOAD_STREAM);
    music[0] = BuildMusicList("music: calm", calm, 3, 0);
    music[1] = BuildMusicList("music: lively", lively, 2, SAMPLE_LOAD_STREAM);
}

static void StartMusic(void) {
    if (!audio) return;
    if (audio->SOMX_GetState(ambienceId) == CHANNEL_STOPPED) ambienceId = audio->SOMX_Play(ambience, 0.7f, 0.0f, PLAY_LOOP);
    if (audio->SOMX_GetState(musicId) == CHANNEL_STOPPED && music[musicList]) musicId = audio->SOMX_Play(music[musicList], 0.9f, 0.0f, 0);
}

static void StopMusic(void) {
    if (!audio) return;
    audio->SOMX_Stop(musicId);
    audio->SOMX_Stop(ambienceId);
    /* musicList is kept, so a later "music on" starts the list that was chosen last. */
    musicId = ambienceId = 0;
}

/* The other list takes over with a cross-fade; the id stays the music's. */
static void NextMusic(void) {
    const int next = (musicList + 1) % MUSIC_LISTS;
    if (!audio || !music[next]) {
        host->Log("demo: no music to switch to\n");
        return;
    }
    musicList = next;
    if (audio->SOMX_GetState(musicId) != CHANNEL_STOPPED) {
        audio->SOMX_DynSwitchSample(musicId, music[next], 0, TRANSITION_CROSSFADE);
        host->Log("demo: music cross-fades to the %s list\n", kMusicNames[next]);
    } else {
        StartMusic();
        host->Log("demo: music starts with the %s list\n", kMusicNames[next]);
    }
}

/* Effects sound from where the mouse is: -1 at the left edge, 1 at the right. */
static void PlayEffect(SoundEntry* sound, float volume) {
    /* The last pixel column is width - 1, so at 640 wide the divisor is 639 and mouse x 639 gives
       a pan of exactly 1. A width of 1 or less divides by 1 instead of zero. */
    const float w = (float)(host->videoWidth > 1 ? host->videoWidth - 1 : 1);
    float pan = 2.0f * host->GetInputValue(MOUSE_X) / w - 1.0f;
    /* Keeps the pan in range when the reported position lies outside the picture. */
    if (pan < -1.0f) pan = -1.0f;
    if (pan > 1.0f) pan = 1.0f;
    host->PlaySound(sound, volume, pan);
}

static void Init(void) {
    host = prog.host;
    host->Log("demo: %dx%d, %d-bit, %s\n", host->videoWidth, host->videoHeight, host->videoBpp,
              host->windowed ? "windowed" : "full screen");
    /* This has to stay ahead of the other CacheFont call, because the first font cached also
       serves the console. */
    font = host->CacheFont("demo.zft");
    small = host->CacheFont("small.fnt");
    ship = host->CacheBitmap("ship.png");
    glow = host->CacheBitmap("glow.png");
    tiles = host->CacheBitmap("tiles.png");
    spin = host->CacheBitmap("spin.zan");
    host->SetMouseCursor(kCursors[cursor]);
    /* Sets audio and the music lists, which StartMusic needs. */
    LoadSounds();
    StartMusic();
    host->Log("demo: type help in the console (the key left of 1)\n");
}

static void Burst(float x, float y) {
    int i;
    for (i = 0; i < 12; ++i) {
        /* 96 slots hold eight bursts of 12; a ninth burst within a second overwrites the oldest
           sparks. */
        Spark* s = &sparks[nextSpark++ % MAX_SPARKS];
        /* 0.5236 is a twelfth of a full turn in radians, so the sparks spread evenly; adding
           elapsed turns each burst differently. */
        float angle = (float)i * 0.5236f + elapsed;
        s->x = x;
        s->y = y;
        s->vx = cosf(angle) * 140.0f;
        s->vy = sinf(angle) * 140.0f;
        s->life = 1.0f;
    }
}

/* The demo's own console commands; the host only hands the lines over. */
static void Command(const char* line) {
    float volume;
    /* Commands must match the whole line, apart from volume, which needs a number after it:
       "volume 0.5" sets 0.5, while "volume" alone ends up as an unknown command. An empty line
       does nothing. */
    if (strcmp(line, "help") == 0) {
        host->Log("demo: commands: help, volume V (0 to 1), music next, music off, music on, quit\n");
        host->Log("demo: F1 switches the frame rate; Page Up, Page Down and End scroll the log\n");
    } else if (sscanf(line, "volume %f", &volume) == 1) {
        host->SetMasterVolume(volume);
        host->Log("demo: master volume %.2f\n", (double)volume);
    } else if (strcmp(line, "music next") == 0) {
        NextMusic();
    } else if (strcmp(line, "music off") == 0) {
        StopMusic();
        host->Log("demo: music and ambience off\n");
    } else if (strcmp(line, "music on") == 0) {
        StartMusic();
        host->Log("demo: music and ambience on\n");
    } else if (strcmp(line, "quit") == 0) {
        host->Quit();
    } else if (line[0]) {
        host->Log("demo: unknown command '%s' (try help)\n", line);
    }
}

static void OnEvent(ProgEvent event) {
    if (event.kind == EVENT_CHAR) {
        size_t n = strlen(typed);
        unsigned char c = (unsigned char)(event.word1 & 0xFF);
        /* With five cursors this accepts '1' to '5'; '3' gives index 2, CROSS. The digit is still
           added to typed below, since that test is separate. */
        if (c >= '1' && c < '1' + (int)(sizeof kCursors / sizeof kCursors[0])) {
            cursor = c - '1';
            host->SetMouseCursor(kCursors[cursor]);
            PlayEffect(tickSound, 0.8f);
        }
        /* 8 is backspace, which does nothing on empty text. A character is added only while there
           is room for it and the terminator, so typed stops growing at 47 characters. */
        if (c == 8 && n > 0) typed[n - 1] = '\0';
        else if (c >= 32 && n + 1 < sizeof typed) { typed[n] = (char)c; typed[n + 1] = '\0'; }
    } else if (event.kind == EVENT_MOUSE_DOWN) {
        /* word1 is narrowed to a signed 32-bit x before the conversion to float. For a console
           line the same word holds a pointer to the text. */
        Burst((float)(int32_t)event.word1, (float)event.word2);
        PlayEffect(clickSound, 1.0f);
    } else if (event.kind == EVENT_CONSOLE_LINE) {
        Command((const char*)event.word1);
    }
}

static void ReadInput(float seconds) {
    int i;
    /* A press reads as 3 until it has been read and as 2 while held, as the legend in DrawInput
       says. Each state is therefore read once a frame and kept, so the controls and the display
       see the same value. */
    for (i = 0; i < WATCHED; ++i) words[i] = host->GetInputState(kWatched[i].index);
    if (words[8] & INPUT_PRESSED) host->Quit();
    /* Speeds are multiplied by the frame time, so the spinner covers 120 pixels a second at any
       frame rate. DrawAnimation applies the limits later in the frame. */
    if (words[0] & INPUT_DOWN) spinX -= 120.0f * seconds;
    if (words[1] & INPUT_DOWN) spinX += 120.0f * seconds;
    if (words[2] & INPUT_DOWN) spinY -= 120.0f * seconds;
    if (words[3] & INPUT_DOWN) spinY += 120.0f * seconds;
    if (words[4] & INPUT_PRESSED) {
        Burst(spinX + 16.0f, spinY + 16.0f);
        PlayEffect(sparkSound, 0.9f);
    }
    if (host->GetInputState('M') & INPUT_PRESSED) NextMusic();
}

static void DrawBackground(int w, int h) {
    int i;
    /* Copy mode lets the bands overwrite what is on the screen, whatever mode was set last. */
    host->SetBlendMode(BLEND_COPY);
    for (i = 0; i < 8; ++i) {
        host->SetColor(0.05f, 0.05f + 0.02f * (float)i, 0.15f + 0.04f * (float)i, 1.0f);
        /* The extra row closes gaps left by integer division: at height 479 the second band starts
           at 59 and the third at 119, so 59 rows would leave row 118 unpainted. */
        host->FillRect(0, i * h / 8, w, h / 8 + 1);
    }
    /* A slowly turning fan of lines behind everything. */
    host->SetColor(0.15f, 0.3f, 0.45f, 1.0f);
    for (i = 0; i < 16; ++i) {
        /* 0.3927 is a sixteenth of a full turn, and 0.3 radians a second is about 21 seconds a
           turn. */
        float a = elapsed * 0.3f + (float)i * 0.3927f;
        host->DrawLine(0, w / 2, h / 2, w / 2 + (int)(cosf(a) * 200.0f), h / 2 + (int)(sinf(a) * 200.0f));
    }
}

/* One row per blend mode: the sprite over tiles at alpha 1, a fill at alpha
 * 0.5 (only copy and alpha draw one), and a line (lines ignore the mode). */
static void DrawBlendModes(int top) {
    int i;
    host->SetTextLayout(0, 0);
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->DrawText(font, 8, top, "Blend modes");
    host->DrawText(small, 120, top + 6, "sprite a=1");
    host->DrawText(small, 196, top + 6, "fill a=0.5");
    host->DrawText(small, 262, top + 6, "line");
    for (i = 0; i < 6; ++i) {
        /* Rows are 38 pixels apart for 32-pixel samples. With top at 34 the first starts at y 58
           and the last at 248. */
        int y = top + 24 + i * 38;
        /* Mode and alpha are set again for each row, because the previous row left its own mode
           and an alpha of 0.5 behind. */
        host->SetBlendMode(BLEND_ALPHA);
        host->SetAlpha(1.0f);
        host->DrawText(small, 8, y + 10, "%s", kModes[i].name);
        /* The tiles go down first in copy mode, so each mode blends against the same backdrop. */
        host->SetBlendMode(BLEND_COPY);
        host->DrawBitmap(tiles, 112, y);
        host->DrawBitmapRegion(tiles, 188, y, 0, 0, 64, 32);
        host->SetBlendMode(kModes[i].mode, kModes[i].variant);
        host->DrawBitmap(ship, 120, y);
        host->SetColor(0.2f, 0.9f, 0.4f, 1.0f);
        host->SetAlpha(0.5f);
        /* The fill is smaller than its 64 by 32 backdrop, leaving bare tiles 8 pixels wide at the
           sides and 4 high above and below for comparison. */
        host->FillRect(196, y + 4, 48, 24);
        host->SetColor(1.0f, 0.8f, 0.2f, 1.0f);
        host->DrawLine(0, 262, y + 28, 300, y + 4);
    }
}

static void DrawFontsAndText(int x, int top) {
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(0, 0);
    host->DrawText(font, x, top, "demo.zft: a font file");
    host->DrawText(small, x, top + 22, "small.fnt: a text descriptor and its marker image");
    host->SetTextLayout(TEXT_WRAP, 300);
    host->DrawText(small, x, top + 44,
                   "Wrapped text breaks at spaces within the layout width: this paragraph is "
                   "three hundred pixels wide, whatever the length of its lines.");
    host->SetTextLayout(TEXT_CENTER, 0);
    host->DrawText(font, x + 150, top + 96, "centred on its x");
    /* The strings below are split after an escape wherever the next letter is also a hex digit;
       joined, \xDF and the e after it would be read as one longer escape. */
    host->SetTextLayout(0, 0);
    /* Latin-1 text: the bytes index the fonts' glyphs directly. */
    host->DrawText(small, x, top + 124,
                   "Latin-1: Gr\xF6\xDF" "e, ma\xF1" "ana, fa\xE7" "ade, na\xEFve, \xC6r\xF8sk\xF8" "bing");
}

static void DrawAnimation(void) {
    /* Limits the position ReadInput moved, before it is drawn. The stored value itself is changed,
       so holding an arrow at an edge builds up no distance to undo. */
    if (spinX < 0.0f) spinX = 0.0f;
    if (spinX > 600.0f) spinX = 600.0f;
    if (spinY < 30.0f) spinY = 30.0f;
    if (spinY > 420.0f) spinY = 420.0f;
    /* Twelve frames a second over eight frames: at elapsed 1.0 the count is 12 and frame 4 is
       shown. The frame must be selected before the bitmap is drawn. */
    host->SelectFrame(spin, (int)(elapsed * 12.0f) % 8);
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->DrawBitmap(spin, (int)spinX, (int)spinY);
    /* Sets no text layout of its own and relies on the plain one DrawSound leaves. */
    host->DrawText(small, (int)spinX - 20, (int)spinY + 34, "spin.zan");
}

/* The ship goes where the mouse goes; a gamepad's left stick flies it from
 * there (the stick's value is in PAD_VALUE, zynor/input.h). */
static void MoveShip(float seconds, int w, int h) {
    float mx = host->GetInputValue(MOUSE_X), my = host->GetInputValue(MOUSE_Y);
    int p;
    if (mx != lastMouseX || my != lastMouseY) {
        shipX = lastMouseX = mx;
        shipY = lastMouseY = my;
    }
    for (p = 0; p < PAD_COUNT; ++p) {
        float x = host->GetInputValue(PAD_VALUE(p, PAD_LEFT_X)), y = host->GetInputValue(PAD_VALUE(p, PAD_LEFT_Y));
        if (x * x + y * y < 0.04f) continue; /* a stick at rest is never quite at 0 */
        shipX += x * 300.0f * seconds;
        shipY += y * 300.0f * seconds;
    }
    if (shipX < 0.0f) shipX = 0.0f;
    if (shipX > (float)w) shipX = (float)w;
    if (shipY < 0.0f) shipY = 0.0f;
    if (shipY > (float)h) shipY = (float)h;
}

static void DrawSprites(float seconds) {
    int i;
    MoveShip(seconds, host->videoWidth, host->videoHeight);
    /* The ship's alpha is per pixel. */
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->DrawBitmap(ship, (int)shipX - 24, (int)shipY - 16);
    /* Sparks add light, fading with their life through the global alpha. */
    host->SetBlendMode(BLEND_SCALED_ADD);
    for (i = 0; i < MAX_SPARKS; ++i) {
        Spark* s = &sparks[i];
        if (s->life <= 0.0f) continue;
        s->x += s->vx * seconds;
        s->y += s->vy * seconds;
        s->vy += 90.0f * seconds;
        s->life -= seconds;
        host->SetAlpha(s->life > 0.0f ? s->life : 0.0f);
        host->DrawBitmap(glow, (int)s->x - 16, (int)s->y - 16);
    }
}

static void DrawInput(int x, int top) {
    char line[160];
    int i, n = 0;
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(0, 0);
    host->DrawText(font, x, top, "Input");
    /* snprintf returns the length it wanted to write, so n can pass the end of line when text is
       cut. The test on n stops the loop before the remaining size could wrap round. */
    for (i = 0; i < WATCHED && n < (int)sizeof line; ++i)
        n += snprintf(line + n, sizeof line - (size_t)n, "%s %d  ", kWatched[i].name, words[i]);
    /* DrawText takes a format, so built or typed text is passed as an argument and a '%' in it is
       drawn as it is. */
    host->DrawText(small, x, top + 22, "%s", line);
    host->DrawText(small, x, top + 38, "mouse %.0f, %.0f   cursor %s   typed: %s", host->GetInputValue(MOUSE_X),
                   host->GetInputValue(MOUSE_Y), kCursors[cursor], typed);
    host->DrawText(small, x, top + 54, "state words: 0 up, 3 pressed (not yet read), 2 held");
}

static const char* ChannelState(int32_t id) {
    switch (audio ? audio->SOMX_GetState(id) : CHANNEL_STOPPED) {
    case CHANNEL_STOPPED: return "stopped";
    case CHANNEL_PLAYING: return "playing";
    case CHANNEL_PAUSED: return "paused";
    default: return "?";
    }
}

static void DrawSound(int x, int top) {
    /* May give no sample or one without a name; the text then falls back to the title of the
       chosen list. */
    const Sample* playing = audio ? audio->SOMX_GetSample(musicId) : NULL;
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(0, 0);
    if (!audio) {
        host->DrawText(small, x, top, "Sound: no mixer in this host");
        return;
    }
    host->DrawText(small, x, top, "Sound: music '%s' %s, ambience %s, master volume %.2f",
                   playing && playing->name ? playing->name : kMusicNames[musicList], ChannelState(musicId),
                   ChannelState(ambienceId), (double)audio->SOMX_GetMasterVolume());
}

static void DrawHelp(int w, int h) {
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(0.6f);
    host->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    host->FillRect(0, h - 40, w, 40);
    host->SetAlpha(1.0f);
    host->SetTextLayout(TEXT_CENTER, 0);
    host->DrawText(small, w / 2, h - 36,
                   "Mouse or pad stick: ship.  Click, Space or A: sparks.  Arrows: spinner.  "
                   "1-5: cursor.  M: music.  Esc: quit.");
    host->DrawText(small, w / 2, h - 19,
                   "Console: the key left of 1 (help, volume 0.5, music next, quit; F1: frame rate).  "
                   "F12: screenshot.");
    host->SetTextLayout(0, 0);
}

static void Frame(float seconds) {
    int w = host->videoWidth, h = host->videoHeight;
    elapsed += seconds;
    ++frames;
    /* Runs after elapsed has advanced and before any drawing, so this frame already shows the new
       input. */
    ReadInput(seconds);
    DrawBackground(w, h);
    host->SetBlendMode(BLEND_ALPHA);
    host->SetAlpha(1.0f);
    host->SetTextLayout(TEXT_CENTER, 0);
    host->DrawText(font, w / 2, 6, "%s - frame %d", prog.title, frames);
    DrawBlendModes(34);
    DrawFontsAndText(320, 150);
    DrawInput(8, 330);
    DrawSound(8, 404);
    DrawAnimation();
    /* Drawn after the panels so that the ship and sparks pass over them; the help bar comes last
       and covers both. */
    DrawSprites(seconds);
    DrawHelp(w, h);
}

static void Shutdown(void) { host->Log("demo: %d frames in %.1f s\n", frames, (double)elapsed); }

/* Fills the static prog and returns its address, which stays valid after the call. The params are
   what the demo asks for; Frame and Init read the actual size from the host. prog.host is not set
   here, so it must be filled in before Init runs. */
ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    strcpy(prog.title, "ZYNOR showcase");
    prog.version = 0.2f;
    prog.params.videoWidth = 640;
    prog.params.videoHeight = 480;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 16;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    prog.OnEvent = OnEvent;
    return &prog;
}
