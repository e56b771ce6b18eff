import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { GameFolderBlock } from "@/features/wow-path/GameFolderBlock";

function Harness({ statusCount, onBrowse }: { statusCount: number; onBrowse: () => Promise<string | null> }) {
  const [wowPath, setWowPath] = useState("");
  const [status, setStatus] = useState("");
  return (
    <>
      <GameFolderBlock
        wowPath={wowPath}
        folderRead
        onWowPathChange={setWowPath}
        onBrowse={onBrowse}
        statusCount={statusCount}
        setStatus={setStatus}
      />
      <output data-testid="status">{status}</output>
    </>
  );
}

const line = () => screen.getByTestId("settings-detected");

describe("GameFolderBlock", () => {
  it.each([
    [0, "Folder set · run a scan to inventory"],
    [7, "Detected · scanning 7 packages"],
  ])("follows typing at once with %d scanned packages", async (statusCount, setText) => {
    render(<Harness statusCount={statusCount} onBrowse={async () => null} />);
    const input = screen.getByLabelText("World of Warcraft _retail_ folder");
    expect(input).toHaveAttribute("id", "wow-path");
    expect(input.getAttribute("placeholder")).toMatch(/^~\/\.wine\/drive_c\/.*\/_retail_$/);
    expect(line()).toHaveTextContent("No folder selected yet");
    expect(line()).toHaveClass("idle");
    await userEvent.type(input, " /games/wow ");
    expect(input).toHaveValue(" /games/wow ");
    expect(line()).toHaveTextContent(setText);
    expect(line()).not.toHaveClass("idle");
    await userEvent.clear(input);
    expect(line()).toHaveTextContent("No folder selected yet");
  });

  it("shows a failing folder dialog in the status line", async () => {
    render(<Harness statusCount={0} onBrowse={() => Promise.reject("command plugin:dialog|open not found")} />);
    await userEvent.click(screen.getByRole("button", { name: "Browse" }));
    expect(await screen.findByTestId("status")).toHaveTextContent("command plugin:dialog|open not found");
  });
});
