
MythicDungeonCastsDB = {
	["profiles"] = {
		["Default"] = {
			["enabled"] = true,
			["showInterruptible"] = true,
			["showUninterruptible"] = true,
			["soundOnImportantCast"] = true,
		},
	},
}
