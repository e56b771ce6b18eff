import { FolderOpen } from "lucide-react";
import { errorText } from "@/native/bridge";
import { Button } from "@/kit/button";
import { Input } from "@/kit/input";

type GameFolderBlockProps = {
  wowPath: string;
  onWowPathChange: (path: string) => void;
  onBrowse: () => Promise<string | null>;
  statusCount: number;
  setStatus: (text: string) => void;
};

export function GameFolderBlock({ wowPath, onWowPathChange, onBrowse, statusCount, setStatus }: GameFolderBlockProps) {
  return (
    <div className="settings-row">
      <Input
        aria-label="WoW _retail_ folder"
        className="mono"
        value={wowPath}
        placeholder="Select your World of Warcraft _retail_ folder"
        onChange={(event) => onWowPathChange(event.target.value)}
      />
      <Button size="sm" variant="outline" onClick={() => onBrowse().catch((error) => setStatus(errorText(error)))}>
        <FolderOpen />
        Browse
      </Button>
      <span className="settings-status-sub mono">{statusCount} packages</span>
    </div>
  );
}
