import { Download, ExternalLink } from "lucide-react";
import { Button } from "@/kit/button";
import { cn } from "@/kit/cn";
import { actionLabel, type PackageAction } from "@/kit/labels";
import { Spinner } from "@/kit/spinner";

type PackageActionButtonProps = {
  kind?: string | null;
  action: PackageAction;
  external?: boolean;
  installing?: boolean;
  disabled?: boolean;
  compact?: boolean;
  onClick?: () => void;
};

export function PackageActionButton({
  kind,
  action,
  external = false,
  installing = false,
  disabled = false,
  compact = false,
  onClick,
}: PackageActionButtonProps) {
  const label = installing ? "..." : external ? "Open" : actionLabel(kind, action);
  const icon = installing ? <Spinner /> : external ? <ExternalLink /> : <Download />;
  return (
    <Button
      variant={external ? "outline" : "default"}
      size={compact ? "sm" : "default"}
      className={cn(compact ? "min-w-20" : "min-w-24")}
      disabled={disabled || installing}
      onClick={onClick}
    >
      {icon}
      {label}
    </Button>
  );
}
