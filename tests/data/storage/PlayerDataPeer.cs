// The peer for the save-file interop test: writes and reads the saved player record with the
// runtime's own binary formatter. Compiled at test time as Kitout.exe (so the assembly is "Kitout").
//   Kitout.exe write FILE score highScore cash items selectedSkinID soundSetting adsRemoved
//     items: comma-separated integers, "-" for an empty list, "null" for no list
//   Kitout.exe read FILE   prints the record as name=value pairs on one line
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class PlayerData {
  public int score;
  public int highScore;
  public int cash = 10;
  public List<int> unlockedSkinItems = new List<int>();
  public int selectedSkinID;
  public bool soundSetting = true;
  public bool adsRemoved = false;
}

public static class Peer {
  static int Main(string[] args) {
    try {
      if (args.Length == 9 && args[0] == "write") {
        var d = new PlayerData();
        d.score = int.Parse(args[2]);
        d.highScore = int.Parse(args[3]);
        d.cash = int.Parse(args[4]);
        if (args[5] == "null") d.unlockedSkinItems = null;
        else if (args[5] != "-") foreach (var s in args[5].Split(',')) d.unlockedSkinItems.Add(int.Parse(s));
        d.selectedSkinID = int.Parse(args[6]);
        d.soundSetting = bool.Parse(args[7]);
        d.adsRemoved = bool.Parse(args[8]);
        using (var f = File.Create(args[1])) new BinaryFormatter().Serialize(f, d);
        return 0;
      }
      if (args.Length == 2 && args[0] == "read") {
        PlayerData d;
        using (var f = File.OpenRead(args[1])) d = (PlayerData)new BinaryFormatter().Deserialize(f);
        string items = d.unlockedSkinItems == null ? "null" : string.Join(",", d.unlockedSkinItems);
        Console.WriteLine("score=" + d.score + ";highScore=" + d.highScore + ";cash=" + d.cash +
                          ";unlockedSkinItems=" + items + ";selectedSkinID=" + d.selectedSkinID +
                          ";soundSetting=" + d.soundSetting + ";adsRemoved=" + d.adsRemoved);
        return 0;
      }
      Console.Error.WriteLine("usage: write FILE score highScore cash items selectedSkinID sound ads | read FILE");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}
