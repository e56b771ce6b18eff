import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CoachActivityPanel } from "@/features/coach/CoachActivityPanel";
import { installBridge } from "@tests/standInBridge";

const GUILD = "us/illidan/emberwake";
const entry = (id: string, fields: Record<string, unknown> = {}) => ({
  id,
  guildSlug: GUILD,
  kind: "tool-start",
  toolName: "wcl_report",
  toolCallId: id,
  argsPreview: "",
  resultPreview: "",
  isError: false,
  text: "",
  createdAt: 1,
  ...fields,
});

describe("coach activity panel", () => {
  beforeEach(() => {
    window.localStorage.clear();
    vi.useFakeTimers({ shouldAdvanceTime: true });
  });
  afterEach(() => vi.useRealTimers());

  it("polls nothing and listens to nothing without a guild", async () => {
    const bridge = installBridge({ coach_list_activity: () => ({ activity: [] }) });
    render(<CoachActivityPanel guildSlug={null} watching />);
    expect(screen.getByTestId("coach-activity-status")).toHaveTextContent("no guild");
    await act(async () => vi.advanceTimersByTimeAsync(4000));
    expect(bridge.calls).toEqual([]);
    expect(bridge.listening("coach://activity")).toBe(0);
  });

  it("polls once while paused and every 1.5 seconds while watched; a streamed entry replaces its id", async () => {
    let answer = [entry("a")];
    const bridge = installBridge({ coach_list_activity: () => ({ activity: answer }) });
    const { rerender } = render(<CoachActivityPanel guildSlug={GUILD} watching={false} />);
    await waitFor(() => expect(screen.getByTestId("coach-activity-status")).toHaveTextContent("paused · 1 running"));
    await act(async () => vi.advanceTimersByTimeAsync(4000));
    expect(bridge.callsOf("coach_list_activity")).toHaveLength(1);
    expect(bridge.calls[0]!.args.guildSlug).toBe(GUILD);
    expect(Date.now() - (bridge.calls[0]!.args.sinceMs as number)).toBeLessThan(1_800_000 + 5000);

    rerender(<CoachActivityPanel guildSlug={GUILD} watching />);
    await act(async () => vi.advanceTimersByTimeAsync(3100));
    expect(bridge.callsOf("coach_list_activity")).toHaveLength(4);
    expect(screen.getByTestId("coach-activity-status")).toHaveTextContent("1 tool · 1 running");

    await act(async () => bridge.emit("coach://activity", entry("a", { kind: "tool-end", createdAt: 9 })));
    await act(async () => bridge.emit("coach://activity", entry("z", { guildSlug: "eu/other/guild" })));
    expect(screen.getByTestId("coach-activity-status")).toHaveTextContent(/^1 tool$/);

    answer = [];
    await act(async () => vi.advanceTimersByTimeAsync(1600));
    expect(screen.getByTestId("coach-activity-status")).toHaveTextContent(/^0 tools$/);

    rerender(<CoachActivityPanel guildSlug={GUILD} watching={false} />);
    await act(async () => vi.advanceTimersByTimeAsync(4000));
    expect(bridge.callsOf("coach_list_activity")).toHaveLength(6);
    expect(bridge.listening("coach://activity")).toBe(0);
  });

  it("keeps the list and shows the error of a failed poll", async () => {
    let fail = false;
    installBridge({
      coach_list_activity: () => {
        if (fail) throw "coach server returned 502 Bad Gateway: down";
        return { activity: [entry("a")] };
      },
    });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    render(<CoachActivityPanel guildSlug={GUILD} watching />);
    await user.click(screen.getByRole("button", { name: /Model activity/ }));
    await screen.findByText("wcl_report");
    fail = true;
    await act(async () => vi.advanceTimersByTimeAsync(1600));
    expect(screen.getByText("Activity poll failed: coach server returned 502 Bad Gateway: down")).toBeInTheDocument();
    expect(screen.getByTestId("coach-activity-status")).toHaveTextContent("1 tool · 1 running · poll error");
    expect(screen.getByText("wcl_report")).toBeInTheDocument();
  });

  it("remembers whether it is open and copies the log", async () => {
    installBridge({
      coach_list_activity: () => ({ activity: [entry("t", { kind: "thinking", text: "Checking soaks" })] }),
    });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime });
    const writeText = vi.fn(async (_text: string) => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    const { unmount } = render(<CoachActivityPanel guildSlug={GUILD} watching />);
    await user.click(screen.getByRole("button", { name: /Model activity/ }));
    expect(window.localStorage.getItem("qmw.coach.activity.open")).toBe("1");
    await user.click(await screen.findByRole("button", { name: "Copy log (1)" }));
    expect(writeText).toHaveBeenCalledWith("thinking\nChecking soaks");
    expect(await screen.findByRole("button", { name: "Copied 1 row" })).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTimeAsync(2100));
    expect(screen.getByRole("button", { name: "Copy log (1)" })).toBeInTheDocument();

    writeText.mockRejectedValueOnce(new Error("denied"));
    await user.click(screen.getByRole("button", { name: "Copy log (1)" }));
    expect(await screen.findByRole("button", { name: "Copy failed - clipboard blocked" })).toBeInTheDocument();
    unmount();

    render(<CoachActivityPanel guildSlug={GUILD} watching />);
    expect(screen.getByRole("button", { name: "Copy log (0)" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: /Model activity/ }));
    expect(window.localStorage.getItem("qmw.coach.activity.open")).toBeNull();
  });
});
