/* A tiny boot monitor: checks the application's header word and jumps to
 * it, or blinks an error code on a status LED. Freestanding, no C library. */

#define APP_BASE 0x08004000u
#define APP_MAGIC 0x41505031u /* "APP1" */
#define LED_PORT (*(volatile unsigned int*)0x40020014u)

static void delay(unsigned int n)
{
    while (n--)
        __asm__ volatile("");
}

static void blink_error(unsigned int code)
{
    for (;;) {
        for (unsigned int i = 0; i < code; ++i) {
            LED_PORT = 1;
            delay(200000);
            LED_PORT = 0;
            delay(200000);
        }
        delay(1000000);
    }
}

void monitor_start(void)
{
    const volatile unsigned int* header = (const volatile unsigned int*)APP_BASE;
    if (header[0] != APP_MAGIC)
        blink_error(3);
    void (*entry)(void) = (void (*)(void))(unsigned long)header[1];
    entry();
    blink_error(5);
}
