import { CircleCheck, FolderOpen, Search } from "lucide-react";
import { Button } from "@/kit/button";
import { cn } from "@/kit/cn";
import { Field, FieldLabel } from "@/kit/field";
import { Input } from "@/kit/input";
import { errorText } from "@/native/bridge";
import { EXAMPLE_RETAIL_PATH } from "@/features/wow-path/exampleRetailPath";
import "@/features/wow-path/wowPath.css";

type GameFolderBlockProps = {
  wowPath: string;
  // False until start-up has read the folder: the line then claims none.
  folderRead: boolean;
  onWowPathChange: (path: string) => void;
  onBrowse: () => Promise<string | null>;
  statusCount: number;
  setStatus: (text: string) => void;
};

export function gameFolderLine(wowPath: string, statusCount: number, folderRead: boolean): string {
  if (!folderRead) return "Finding folder…";
  if (wowPath === "") return "No folder selected yet";
  return statusCount > 0 ? `Detected · scanning ${statusCount} packages` : "Folder set · run a scan to inventory";
}

export function GameFolderBlock({
  wowPath,
  folderRead,
  onWowPathChange,
  onBrowse,
  statusCount,
  setStatus,
}: GameFolderBlockProps) {
  const set = wowPath !== "";
  return (
    <Field>
      <FieldLabel htmlFor="wow-path">World of Warcraft _retail_ folder</FieldLabel>
      <div className="settings-row">
        <Input
          id="wow-path"
          className="mono flex-1"
          value={wowPath}
          placeholder={EXAMPLE_RETAIL_PATH}
          onChange={(event) => onWowPathChange(event.target.value)}
        />
        <Button variant="outline" onClick={() => onBrowse().catch((error) => setStatus(errorText(error)))}>
          <FolderOpen /> Browse
        </Button>
      </div>
      <div className={cn("settings-detected", !set && "idle")} data-testid="settings-detected">
        {set ? <CircleCheck className="size-3.5" /> : <Search className="size-3.5" />}
        {gameFolderLine(wowPath, statusCount, folderRead)}
      </div>
    </Field>
  );
}
