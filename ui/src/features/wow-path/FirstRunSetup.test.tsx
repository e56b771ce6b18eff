import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { FirstRunSetup } from "@/features/wow-path/FirstRunSetup";
import { DETECT_FAILED_TEXT, NOT_FOUND_TEXT } from "@/features/wow-path/useWowPathDetection";

const RETAIL = "/home/raider/.wine/drive_c/Program Files (x86)/World of Warcraft/_retail_";

// The frame's game folder, and a search that finds `found` (or nothing) and then shows `error`.
function Harness({
  found,
  error = null,
  onBrowse,
  onComplete,
}: {
  found: string | null;
  error?: string | null;
  onBrowse: () => Promise<string | null>;
  onComplete: (path: string) => void;
}) {
  const [wowPath, setWowPath] = useState("");
  const [detectError, setDetectError] = useState<string | null>(null);
  const detect = async () => {
    if (found) setWowPath(found);
    else setDetectError(error);
    return found;
  };
  return (
    <FirstRunSetup
      wowPath={wowPath}
      detection={{ detecting: false, detectError, detect }}
      onBrowse={onBrowse}
      onComplete={() => onComplete(wowPath)}
    />
  );
}

function start(found: string | null, error: string | null = null, onBrowse = async (): Promise<string | null> => null) {
  const onComplete = vi.fn();
  render(<Harness found={found} error={error} onBrowse={onBrowse} onComplete={onComplete} />);
  return { onComplete };
}

const step = () => screen.getByTestId("first-run").dataset.step;
const activeDot = () =>
  [...document.querySelectorAll(".firstrun-dot")].findIndex((dot) => dot.classList.contains("active"));

describe("FirstRunSetup", () => {
  it("auto-detects the folder, confirms it and completes with it", async () => {
    const { onComplete } = start(RETAIL);
    expect(screen.getByRole("heading", { name: "Quillmarrow" })).toBeInTheDocument();
    expect(activeDot()).toBe(0);
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    expect(activeDot()).toBe(1);
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    expect(await screen.findByRole("heading", { name: "Found your install." })).toBeInTheDocument();
    expect(screen.getByTestId("firstrun-path")).toHaveTextContent(RETAIL);
    expect(activeDot()).toBe(2);
    await userEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(onComplete).toHaveBeenCalledWith(RETAIL);
  });

  it.each([
    ["finds nothing", NOT_FOUND_TEXT],
    ["fails", DETECT_FAILED_TEXT],
  ])("stays on the folder step with its message when detection %s", async (_, message) => {
    start(null, message);
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(step()).toBe("1");
    expect(screen.getByRole("button", { name: "Auto-detect" })).toBeEnabled();
  });

  it("holds the button while the search runs", async () => {
    const detect = vi.fn(async () => null);
    render(
      <FirstRunSetup
        wowPath=""
        detection={{ detecting: true, detectError: null, detect }}
        onBrowse={async () => null}
        onComplete={() => {}}
      />,
    );
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    expect(screen.getByRole("button", { name: /Looking for install…/ })).toBeDisabled();
    expect(detect).not.toHaveBeenCalled();
  });

  it("stays when the folder dialog is cancelled, moves on with any chosen folder, and goes back on Change folder", async () => {
    const picks = [null, "/tmp/not-a-game"];
    const onBrowse = vi.fn(async () => picks.shift() ?? null);
    const { onComplete } = start(null, null, onBrowse);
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
    const onComplete = vi.fn();
    render(
      <FirstRunSetup
        wowPath=""
        detection={{ detecting: false, detectError: null, detect: async () => RETAIL }}
        onBrowse={async () => null}
        onComplete={onComplete}
      />,
    );
    await userEvent.click(screen.getByRole("button", { name: "Get started" }));
    await userEvent.click(screen.getByRole("button", { name: "Auto-detect" }));
    expect(await screen.findByTestId("firstrun-path")).toHaveTextContent(
      "~/.wine/drive_c/Program Files (x86)/World of Warcraft/_retail_",
    );
    await userEvent.click(screen.getByRole("button", { name: "Continue" }));
    expect(onComplete).toHaveBeenCalledTimes(1);
  });
});
