import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { DETECT_FAILED_TEXT, FirstRunSetup, NOT_FOUND_TEXT } from "@/features/wow-path/FirstRunSetup";
import { installBridge, type Answer } from "@tests/standInBridge";

const RETAIL = "/home/raider/.wine/drive_c/Program Files (x86)/World of Warcraft/_retail_";

function Harness({
  onBrowse,
  onComplete,
}: {
  onBrowse: () => Promise<string | null>;
  onComplete: (path: string) => void;
}) {
  const [wowPath, setWowPath] = useState("");
  return (
    <FirstRunSetup
      wowPath={wowPath}
      onWowPathChange={setWowPath}
      onBrowse={onBrowse}
      onComplete={() => onComplete(wowPath)}
    />
  );
}

function start(resolve: Answer, onBrowse: () => Promise<string | null> = async () => null) {
  const { calls } = installBridge({ resolve_wow_path: resolve });
  const onComplete = vi.fn();
  render(<Harness onBrowse={onBrowse} onComplete={onComplete} />);
  return { calls, onComplete };
}

const step = () => screen.getByTestId("first-run").dataset.step;
const activeDot = () =>
  [...document.querySelectorAll(".firstrun-dot")].findIndex((dot) => dot.classList.contains("active"));

afterEach(() => {
  delete window.quillmarrow;
});

describe("FirstRunSetup", () => {
  it("auto-detects the folder, confirms it and completes with it", async () => {
    const { calls, onComplete } = start(() => RETAIL);
    expect(screen.getByRole("heading", { name: "Quillmarrow" })).toBeInTheDocument();
    expect(activeDot()).toBe(0);
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    expect(activeDot()).toBe(1);
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    expect(await screen.findByRole("heading", { name: "Found your install." })).toBeInTheDocument();
    expect(calls).toEqual([{ name: "resolve_wow_path", args: {} }]);
    expect(screen.getByTestId("firstrun-path")).toHaveTextContent(RETAIL);
    expect(activeDot()).toBe(2);
    await userEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(onComplete).toHaveBeenCalledWith(RETAIL);
  });

  it.each([
    ["finds nothing", () => null, NOT_FOUND_TEXT],
    [
      "fails",
      () => {
        throw "no prefixes";
      },
      DETECT_FAILED_TEXT,
    ],
  ])("stays on the folder step with its message when detection %s", async (_, resolve, message) => {
    start(resolve);
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(step()).toBe("1");
    expect(screen.getByRole("button", { name: "Auto-detect" })).toBeEnabled();
  });

  it("stays when the folder dialog is cancelled, moves on with any chosen folder, and goes back on Change folder", async () => {
    const picks = [null, "/tmp/not-a-game"];
    const onBrowse = vi.fn(async () => picks.shift() ?? null);
    const { onComplete } = start(() => null, onBrowse);
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    await userEvent.click(screen.getByRole("button", { name: "Pick folder manually" }));
    expect(step()).toBe("1");
    await userEvent.click(screen.getByRole("button", { name: "Pick folder manually" }));
    expect(step()).toBe("2");
    await userEvent.click(screen.getByRole("button", { name: "Change folder" }));
    expect(step()).toBe("1");
    expect(onComplete).not.toHaveBeenCalled();
  });

  it("shows the example path when the folder is emptied before the confirm step, and still completes", async () => {
    // The frame's own start-up may answer no folder after detection found one.
    installBridge({ resolve_wow_path: () => RETAIL });
    const onComplete = vi.fn();
    render(<FirstRunSetup wowPath="" onWowPathChange={() => {}} onBrowse={async () => null} onComplete={onComplete} />);
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    expect(await screen.findByTestId("firstrun-path")).toHaveTextContent(
      "~/.wine/drive_c/Program Files (x86)/World of Warcraft/_retail_",
    );
    await userEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(onComplete).toHaveBeenCalledTimes(1);
  });
});
