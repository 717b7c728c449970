/* A game program for the gamepad test of the host in a real SDL window: it
 * plugs in one of SDL's virtual game controllers from inside the host's
 * process (the host's SDL backend sees it as any pad) and works its
 * controls by frame number, then logs every frame what it reads through
 * the host: "pad: frame N space=S left=S x=X connected=C". Frames:
 *   10 plugged in, 20 A down, 30 A up and the left stick fully left,
 *   40 the stick back, 50 unplugged, 60 quit. */
#include <stdio.h>

#include <SDL.h>

#include <zynor/zynor.h>

static ProgInterface prog;
static int frames;
static int device = -1;
static SDL_Joystick* joystick;

static void Plug(void) {
    SDL_VirtualJoystickDesc desc;
    SDL_memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Virtual Test Pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    joystick = device >= 0 ? SDL_JoystickOpen(device) : NULL;
    prog.host->Log("pad: plugged in %d\n", joystick != NULL);
}

static void Unplug(void) {
    int i;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    joystick = NULL;
    for (i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

static void Init(void) {}

static void Frame(float seconds) {
    HostInterface* h = prog.host;
    (void)seconds;
    ++frames;
    if (frames == 10) Plug();
    if (joystick && frames == 20) SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    if (joystick && frames == 30) {
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    }
    if (joystick && frames == 40) SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    if (joystick && frames == 50) Unplug();
    if (frames == 60) h->Quit();
    h->Log("pad: frame %d space=%d left=%d x=%.2f connected=%.0f\n", frames, h->GetInputState(KEY_SPACE),
           h->GetInputState(KEY_LEFT), (double)h->GetInputValue(PAD_VALUE(0, PAD_LEFT_X)),
           (double)h->GetInputValue(PAD_VALUE(0, PAD_CONNECTED)));
    h->SetBlendMode(BLEND_COPY);
    h->SetColor(0.0f, 0.0f, 1.0f, 1.0f);
    h->FillRect(0, 0, h->videoWidth, h->videoHeight);
}

static void Shutdown(void) {
    if (joystick) Unplug();
}

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) {
    snprintf(prog.title, sizeof prog.title, "%s", "SDL Pad Test");
    prog.version = 1.0f;
    prog.params.videoWidth = 320;
    prog.params.videoHeight = 240;
    prog.params.videoBpp = 32;
    prog.params.windowed = 1;
    prog.params.audioRate = 44100;
    prog.params.audioChannels = 8;
    prog.Init = Init;
    prog.Shutdown = Shutdown;
    prog.Frame = Frame;
    return &prog;
}
