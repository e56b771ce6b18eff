import { fireEvent, render, screen } from "@testing-library/react";
import { installBridge } from "@tests/standInBridge";
import { BoardOverlayWindow } from "@/features/bosses/BoardOverlayWindow";
import { OVERLAY_LABEL, openBoardOverlay } from "@/features/bosses/overlay";

afterEach(() => {
  delete window.quillmarrow;
  localStorage.clear();
});

const windowCalls = (calls: { name: string; args: Record<string, unknown> }[]) =>
  calls.filter((call) => call.name.startsWith("plugin:")).map((call) => [call.name, call.args]);

describe("openBoardOverlay", () => {
  it("does nothing outside the app", async () => {
    await expect(openBoardOverlay()).resolves.toBeUndefined();
  });

  it("creates the window once for two quick openings", async () => {
    const { calls } = installBridge({
      "plugin:window|get_all_windows": () => ["main"],
      "plugin:webview|create_webview_window": () => null,
      "plugin:window|set_always_on_top": () => null,
    });
    await Promise.all([openBoardOverlay(), openBoardOverlay()]);
    const created = calls.filter((call) => call.name === "plugin:webview|create_webview_window");
    expect(created).toHaveLength(1);
    expect(created[0].args).toMatchObject({
      label: OVERLAY_LABEL,
      url: "/?overlay=averzian-board",
      title: "Averzian Board Coach",
      width: 320,
      height: 360,
      minWidth: 240,
      minHeight: 260,
      decorations: false,
      transparent: true,
      alwaysOnTop: true,
      skipTaskbar: true,
    });
  });

  it("shows, raises and focuses a window that already exists", async () => {
    const { calls } = installBridge({
      "plugin:window|get_all_windows": () => ["main", OVERLAY_LABEL],
      "plugin:window|show": () => null,
      "plugin:window|set_always_on_top": () => null,
      "plugin:window|set_focus": () => null,
    });
    await openBoardOverlay();
    expect(windowCalls(calls)).toEqual([
      ["plugin:window|get_all_windows", {}],
      ["plugin:window|show", { label: OVERLAY_LABEL }],
      ["plugin:window|set_always_on_top", { label: OVERLAY_LABEL, value: true }],
      ["plugin:window|set_focus", { label: OVERLAY_LABEL }],
    ]);
  });

  it("keeps a failure in the console, never with the caller", async () => {
    installBridge({
      "plugin:window|get_all_windows": () => [],
      "plugin:webview|create_webview_window": () => Promise.reject("no display"),
    });
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await expect(openBoardOverlay()).resolves.toBeUndefined();
    expect(logged).toHaveBeenCalledWith("Failed to open Averzian board overlay", "no display");
    logged.mockRestore();
  });
});

describe("BoardOverlayWindow", () => {
  it("floats above the game, drags from its bar but not from its buttons, and resizes from the grip", () => {
    const all = () => null;
    const { calls } = installBridge(
      {
        "plugin:window|set_always_on_top": all,
        "plugin:window|set_skip_taskbar": all,
        "plugin:window|start_dragging": all,
        "plugin:window|start_resize_dragging": all,
        "plugin:window|close": all,
      },
      OVERLAY_LABEL,
    );
    const { unmount, container } = render(<BoardOverlayWindow />);
    expect(document.body).toHaveClass("overlay-window");
    expect(windowCalls(calls)).toEqual([
      ["plugin:window|set_always_on_top", { label: OVERLAY_LABEL, value: true }],
      ["plugin:window|set_skip_taskbar", { label: OVERLAY_LABEL, value: true }],
    ]);

    calls.length = 0;
    fireEvent.pointerDown(screen.getByRole("button", { name: "Reset board" }), { button: 0 });
    expect(windowCalls(calls)).toEqual([]);
    fireEvent.pointerDown(container.querySelector(".overlay-bar")!, { button: 0 });
    fireEvent.pointerDown(screen.getByRole("button", { name: "Resize overlay" }), { button: 0 });
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(windowCalls(calls)).toEqual([
      ["plugin:window|start_dragging", { label: OVERLAY_LABEL }],
      ["plugin:window|start_resize_dragging", { label: OVERLAY_LABEL, value: "SouthEast" }],
      ["plugin:window|close", { label: OVERLAY_LABEL }],
    ]);
    expect(screen.getByRole("button", { name: "Undo claim" })).toBeDisabled();
    screen.getByText("Mark 3 more");

    unmount();
    expect(document.body).not.toHaveClass("overlay-window");
  });
});
