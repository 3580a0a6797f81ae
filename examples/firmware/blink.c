/* A tiny application: a header the boot monitor checks, then a loop that
 * toggles the status LED. Freestanding, no C library. */

#define LED_PORT (*(volatile unsigned int*)0x40020014u)

void app_main(void);

/* Magic word "APP1", then the entry address: app_main, which the linker
 * script places right after this header. */
__attribute__((section(".app_header"), used))
const unsigned int app_header[2] = {0x41505031u, 0x08004008u};

static const char banner[] = "blink 1.0";

__attribute__((section(".text.entry")))
void app_main(void)
{
    unsigned int state = 0;
    for (;;) {
        state ^= 1u;
        LED_PORT = state | ((unsigned int)banner[0] << 8);
        for (volatile unsigned int n = 0; n < 500000; ++n) {
        }
    }
}
