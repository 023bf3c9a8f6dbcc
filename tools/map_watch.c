/* Starts a program and waits until a top-level window of a given name is
 * viewable, watching the X server's window events rather than polling:
 *
 *   map_watch NAME program [args...]
 *
 * prints "<seconds from start to viewable> <pid>" and leaves the program
 * running (its standard output goes to /dev/null); exits 1 when the program
 * ends first or after 60 seconds.
 * tools/measure_main_window.sh builds it with the C compiler (it needs only
 * libxcb) and falls back to polling when it cannot.
 *
 * Every new child of the root window is watched for its own map events (with
 * a window manager the window is mapped inside a frame, so a map event on the
 * window alone does not make it viewable: the map state is asked again). */
#define _POSIX_C_SOURCE 200809L
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* The window's WM_NAME is exactly name (Qt sets it before mapping). */
static int NameIs(xcb_connection_t *c, xcb_window_t w, const char *name)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), NULL);
    int same = 0;
    if (r) {
        const int len = xcb_get_property_value_length(r);
        same = len == (int)strlen(name) && memcmp(xcb_get_property_value(r), name, (size_t)len) == 0;
        free(r);
    }
    return same;
}

static int Viewable(xcb_connection_t *c, xcb_window_t w)
{
    xcb_get_window_attributes_reply_t *r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), NULL);
    int v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    free(r);
    return v;
}

/* A mapped window of that name among the root's children and their
 * children (a window manager's frames). */
static int Found(xcb_connection_t *c, xcb_window_t parent, const char *name, int depth)
{
    xcb_query_tree_reply_t *t = xcb_query_tree_reply(c, xcb_query_tree(c, parent), NULL);
    if (!t)
        return 0;
    const xcb_window_t *kids = xcb_query_tree_children(t);
    const int n = xcb_query_tree_children_length(t);
    int found = 0;
    for (int i = 0; i < n && !found; ++i) {
        if (depth == 0) {
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, kids[i], XCB_CW_EVENT_MASK, &mask);
        }
        found = (NameIs(c, kids[i], name) && Viewable(c, kids[i])) || (depth == 0 && Found(c, kids[i], name, 1));
    }
    free(t);
    return found;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: map_watch NAME program [args...]\n");
        return 2;
    }
    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "map_watch: no display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    /* The selection is in force before the program starts. */
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));

    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
    const double t0 = Now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        /* The program's output does not go to whoever reads ours (a shell
         * reading it would wait for the program to end). */
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    struct pollfd p = {xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t *e;
        int check = 0;
        while ((e = xcb_poll_for_event(c)) != NULL) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const xcb_window_t w = ((xcb_create_notify_event_t *)e)->window;
                const uint32_t m = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &m);
                check = 1;
            } else if (type == XCB_MAP_NOTIFY || type == XCB_REPARENT_NOTIFY) {
                check = 1;
            }
            free(e);
        }
        if (check && Found(c, root, argv[1], 0)) {
            printf("%.4f %d\n", Now() - t0, (int)pid);
            fflush(stdout);
            return 0;
        }
        if (xcb_connection_has_error(c) || waitpid(pid, NULL, WNOHANG) == pid || Now() - t0 > 60)
            return 1;
        poll(&p, 1, 20);
    }
}
